#pragma once
// The main of a benchmark program on Qt: the application object first (offscreen
// unless the caller chose a platform, so no display is needed), then the
// benchmarks the command line selects.
#include <QtGlobal>
#include <benchmark/benchmark.h>

namespace bench {

template <class Application>
int RunBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
