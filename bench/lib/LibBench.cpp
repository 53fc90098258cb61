// Hot paths of the utility library: PNG premultiplication, smooth scaled drawing,
// the cached accent colour and registry reads of a warm store.
#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/common/BenchMain.h"
#include "lib/Lumo.Components.h"
#include "lib/Lumo.Graphics.h"
#include "platform/Registry.h"

namespace {

// Encodes a generated image to PNG in memory and loads it back, so the benchmarks get a TPicture
// made from PNG bytes, as from a file.
plat::TPicture AlphaPng(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    // Alpha is the low byte of x * y, so it varies across the picture: 15 * 17 = 255 is opaque,
    // while 16 * 16 = 256 wraps to 0, fully transparent.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgba(x & 0xFF, y & 0xFF, (x + y) & 0xFF, (x * y) & 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return plat::TPicture::FromData(png);
}

void BM_PngToBitmap(benchmark::State &state)
{
    const plat::TPicture png = AlphaPng(int(state.range(0)));
    QImage bitmap;
    for (auto _ : state) {
        lumo::PngToBitmap(bitmap, png);
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    // Items are pixels, 65,536 a round for side 256, which makes the rates of the three sizes
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_PngToBitmap)->Arg(32)->Arg(256)->Arg(500);

void BM_DrawHighQuality(benchmark::State &state)
{
    // The source is four times the target's side, so each draw has to scale down.
    const plat::TPicture png = AlphaPng(256);
    QImage target = plat::MakeBitmap(64, 64);
    plat::TCanvas canvas(target);
    const auto opacity = static_cast<uint8_t>(state.range(0));
    for (auto _ : state)
        lumo::DrawHighQuality(canvas, plat::Rect(0, 0, 64, 64), png, opacity);
}
BENCHMARK(BM_DrawHighQuality)->Arg(255)->Arg(100);

void BM_GetAccentColorCached(benchmark::State &state)
{
    lumo::GetAccentColor(lumo::acAccent); // fills the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(lumo::GetAccentColor(lumo::acAccentAdjust));
}
BENCHMARK(BM_GetAccentColorCached);

void BM_RegistryReadInteger(benchmark::State &state)
{
    // The store is moved into a temporary folder, so the user's own is left alone. Declared first,
    // the folder is removed after the registry objects below are gone.
    QTemporaryDir dir;
    plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, dir.filePath(QStringLiteral("bench.db")));
    {
        // The block destroys the writer before the reader opens the key.
        plat::TRegistry writer;
        writer.OpenKey(QStringLiteral("Software\\Bench"), true);
        writer.WriteInteger(QStringLiteral("n"), 42);
    }
    plat::TRegistry reader(plat::KEY_READ);
    reader.OpenKey(QStringLiteral("Software\\Bench"), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.ReadInteger(QStringLiteral("n")));
    // The location is static and outlives this function, so it must stop naming a folder about to
    // be deleted.
    plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
}
BENCHMARK(BM_RegistryReadInteger);

void BM_RegistryWriteInteger(benchmark::State &state)
{
    QTemporaryDir dir;
    plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, dir.filePath(QStringLiteral("bench.db")));
    plat::TRegistry writer;
    writer.OpenKey(QStringLiteral("Software\\Bench"), true);
    // Counting up means that no write repeats the value stored just before it.
    int i = 0;
    for (auto _ : state)
        writer.WriteInteger(QStringLiteral("n"), ++i);
    plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
}
BENCHMARK(BM_RegistryWriteInteger);

} // namespace

int main(int argc, char **argv) { return bench::RunBenchmarks<QGuiApplication>(argc, argv); }
