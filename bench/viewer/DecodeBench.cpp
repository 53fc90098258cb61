// PNG decoding of a 1920 x 1080 screenshot and photo: Qt's reader and libspng alone
// against the program's decoder (its fast path, from memory and from a stream read
// in pieces as the streaming decoder does), all to a picture ready to draw; and what
// the Qt reader's output would cost to bring into the premultiplied format.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "bench/viewer/BenchPictures.h"
#include "viewer/ImageLoader.h"
#include "viewer/PngDecoder.h"

namespace {

const QByteArray &Picture(int kind)
{
    static const QByteArray screenshot = bench::ScreenshotPng();
    static const QByteArray photo = bench::PhotoPng();
    return kind == 0 ? screenshot : photo;
}

void Label(benchmark::State &state)
{
    state.SetLabel(QStringLiteral("%1, %2 KB")
                       .arg(state.range(0) == 0 ? "screenshot" : "photo")
                       .arg(Picture(int(state.range(0))).size() / 1024)
                       .toStdString());
}

void BM_DecodeQt(benchmark::State &state)
{
    QByteArray bytes = Picture(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAllocationLimit(glim::kDecodeLimitMB);
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image.constBits());
    }
    Label(state);
}

void BM_DecodeSpng(benchmark::State &state)
{
    const QByteArray &bytes = Picture(int(state.range(0)));
    for (auto _ : state) {
        const QImage image = glim::DecodePngWithSpng(bytes, glim::kDecodeLimitMB);
        if (image.isNull())
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image.constBits());
    }
    Label(state);
}

void Check(benchmark::State &state, const QImage &image, glim::TPngRoute route)
{
    if (image.isNull() || route != glim::TPngRoute::FastPath)
        state.SkipWithError("not decoded by the fast path");
    benchmark::DoNotOptimize(image.constBits());
}

void BM_DecodePng(benchmark::State &state)
{
    const QByteArray &bytes = Picture(int(state.range(0)));
    for (auto _ : state) {
        glim::TPngRoute route;
        const QImage image = glim::DecodePng(bytes, glim::kDecodeLimitMB, &route);
        Check(state, image, route);
    }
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
        glim::TPngRoute route;
        const QImage image = glim::DecodePng(read, glim::kDecodeLimitMB, &route);
        Check(state, image, route);
    }
    Label(state);
}

void BM_ToPremultiplied(benchmark::State &state)
{
    const QImage decoded = QImage::fromData(Picture(int(state.range(0))));
    for (auto _ : state) {
        const QImage converted = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        benchmark::DoNotOptimize(converted.constBits());
    }
    Label(state);
}

BENCHMARK(BM_DecodeQt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeSpng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodePngStream)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ToPremultiplied)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
