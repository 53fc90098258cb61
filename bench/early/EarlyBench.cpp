// The earlier button's paint with a glyph caption, and GetTreeSize of a tree of
// 10,000 files beside `du -sb` of the same tree (the floor for the same walk).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/common/BenchButton.h"
#include "bench/common/BenchMain.h"
#include "early/controls/button/Lumo.Button.h"
#include "early/lib/Lumo.SystemUtilities.h"

namespace {

// Argument: the glyph (cicRetry a colour emoji, cicArrow a plain symbol, cicNone none).
void BM_EarlyPaintOnce(benchmark::State &state) { bench::PaintOnce<early::CButton>(state); }
BENCHMARK(BM_EarlyPaintOnce)
    ->Arg(early::cicRetry)
    ->Arg(early::cicArrow)
    ->Arg(early::cicNone)
    ->Unit(benchmark::kMicrosecond);

// 100 folders of 100 files each, 1 to 4096 bytes, made once for the run.
const QString &Tree()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int d = 0; d < 100; ++d) {
            const QString folder = dir.filePath(QStringLiteral("d%1").arg(d));
            QDir().mkpath(folder);
            for (int f = 0; f < 100; ++f) {
                QFile file(folder + QStringLiteral("/f%1").arg(f));
                if (file.open(QIODevice::WriteOnly))
                    file.write(QByteArray(1 + (d * 100 + f) % 4096, 'x'));
            }
        }
        return true;
    }();
    static const QString path = made ? dir.path() : QString();
    return path;
}

void BM_GetTreeSize10k(benchmark::State &state)
{
    const QString &tree = Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(early::CSystem::GetTreeSize(tree));
}
BENCHMARK(BM_GetTreeSize10k)->Unit(benchmark::kMillisecond);

// The same walk by du, process start included (what a caller of du would pay).
void BM_DuSb10k(benchmark::State &state)
{
    const QString &tree = Tree();
    for (auto _ : state) {
        QProcess du;
        du.start(QStringLiteral("du"), {QStringLiteral("-sb"), tree});
        du.waitForFinished(-1);
        benchmark::DoNotOptimize(du.readAllStandardOutput());
    }
}
BENCHMARK(BM_DuSb10k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::RunBenchmarks<QApplication>(argc, argv); }
