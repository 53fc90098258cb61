// One paint of a typical button, and a whole 10-step fade.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "bench/common/BenchButton.h"
#include "bench/common/BenchMain.h"
#include "controls/button/Lumo.Button.h"

namespace {

using BenchButton = bench::BenchButton<lumo::CButton>;

// Argument: the glyph icon (cicRetry is a colour emoji, cicUpload a plain symbol, cicNone none).
void BM_PaintOnce(benchmark::State &state) { bench::PaintOnce<lumo::CButton>(state); }
BENCHMARK(BM_PaintOnce)->Arg(lumo::cicRetry)->Arg(lumo::cicUpload)->Arg(lumo::cicNone)->Unit(benchmark::kMicrosecond);

// A state change and its ten fade steps, each a full paint.
void BM_TenStepFade(benchmark::State &state)
{
    BenchButton b(lumo::cicRetry);
    bool enter = true;
    for (auto _ : state) {
        b.button->SetState(enter ? lumo::mbsEnter : lumo::mbsLeave);
        b.button->Animations()->SetTimeProg(0);
        benchmark::DoNotOptimize(b.button->PaintToImage());
        for (int step = 0; step < 10; ++step) {
            b.button->Animations()->SetTimeProg(step + 1);
            benchmark::DoNotOptimize(b.button->PaintToImage());
        }
        enter = !enter;
    }
}
BENCHMARK(BM_TenStepFade)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return bench::RunBenchmarks<QApplication>(argc, argv); }
