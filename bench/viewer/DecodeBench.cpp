// PNG decoding of a 1920 x 1080 screenshot and photo, each clean and as common
// image tools write it (text chunks after the pixel data): Qt's reader against
// the program's decoder, from memory and from a stream read in pieces as the
// streaming decoder does, both to a picture ready to draw.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "bench/common/BenchMain.h"
#include "bench/viewer/BenchPictures.h"
#include "viewer/ImageLoader.h"
#include "viewer/PngDecoder.h"

namespace {

// 0 screenshot, 1 photo; 2 and 3 the same as tools write them.
const QByteArray &Picture(int kind)
{
    static const QByteArray screenshot = bench::ScreenshotPng(), photo = bench::PhotoPng();
    static const QByteArray pictures[] = {screenshot, photo, bench::AsToolsWriteIt(screenshot),
                                          bench::AsToolsWriteIt(photo)};
    return pictures[kind];
}

void Label(benchmark::State &state)
{
    const int kind = int(state.range(0));
    state.SetLabel(QStringLiteral("%1%2, %3 KB")
                       .arg(kind % 2 == 0 ? "screenshot" : "photo", kind >= 2 ? " as tools write it" : "")
                       .arg(Picture(kind).size() / 1024)
                       .toStdString());
}

void Check(benchmark::State &state, const QImage &image)
{
    if (image.isNull())
        state.SkipWithError("no picture");
    benchmark::DoNotOptimize(image.constBits());
}

void BM_DecodeQt(benchmark::State &state)
{
    QByteArray bytes = Picture(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(glim::kDecodeLimitMB);
        Check(state, reader.read().convertToFormat(QImage::Format_RGB32));
    }
    Label(state);
}

void BM_DecodePng(benchmark::State &state)
{
    const QByteArray &bytes = Picture(int(state.range(0)));
    for (auto _ : state)
        Check(state, glim::DecodePng(bytes, glim::kDecodeLimitMB));
    Label(state);
}

void BM_DecodePngStream(benchmark::State &state)
{
    const QByteArray &bytes = Picture(int(state.range(0)));
    for (auto _ : state) {
        qsizetype at = 0;
        const glim::TPngReader read = [&](char *target, size_t size) {
            const size_t take = std::min(size, size_t(bytes.size() - at));
            std::memcpy(target, bytes.constData() + at, take);
            at += qsizetype(take);
            return take == size;
        };
        Check(state, glim::DecodePng(read, glim::kDecodeLimitMB));
    }
    Label(state);
}

BENCHMARK(BM_DecodeQt)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodePng)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodePngStream)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv) { return bench::RunBenchmarks<QGuiApplication>(argc, argv); }
