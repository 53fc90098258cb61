// Costs of the run-time dialogs and the standard icon: painting an icon, and
// building a message dialog or input box window (everything but the modal run).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "bench/common/BenchMain.h"
#include "controls/dialogs/Lumo.Dialogs.h"

namespace {

// The using-declaration makes BuildMessage public here, so the benchmark can build the window
// without starting the modal run.
struct MessageBuilder : lumo::CDialog {
    using CDialog::BuildMessage;
};

struct InputBuilder : lumo::CInputBox {
    using CInputBox::BuildInput;
};

void BM_IconPaint(benchmark::State &state)
{
    const auto kind = static_cast<lumo::LumoIconType>(state.range(0));
    const int size = int(state.range(1));
    // Allocated once outside the loop, so the timing leaves out the allocation; each round paints
    // over the previous one.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        lumo::CStandardIcon icon; // a new control, so each round draws from scratch
        icon.resize(size, size);
        icon.SetIcon(kind);
        // Passing DrawChildren alone leaves out DrawWindowBackground, so filling the widget's
        // background is not part of the cost.
        icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The product of four icons and two sizes gives eight runs; the second argument is the side in
// pixels.
BENCHMARK(BM_IconPaint)
    ->ArgsProduct({{lumo::ciconCheckmark, lumo::ciconQuestion, lumo::ciconWarning, lumo::ciconStar}, {40, 256}})
    ->Unit(benchmark::kMicrosecond);

void BM_MessageDialogBuild(benchmark::State &state)
{
    const QString text = QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?");
    for (auto _ : state) {
        // The dialog lives for one round, so its construction and destruction are timed along with
        // BuildMessage.
        MessageBuilder dialog;
        dialog.SetText(text);
        dialog.SetButtons({plat::mbOK, plat::mbRetry});
        dialog.BuildMessage();
        benchmark::DoNotOptimize(dialog.Form);
    }
}
BENCHMARK(BM_MessageDialogBuild)->Unit(benchmark::kMicrosecond);

void BM_InputBoxBuild(benchmark::State &state)
{
    // As with the message dialog, each round makes and destroys its own box.
    for (auto _ : state) {
        InputBuilder box;
        box.SetText(QStringLiteral("Seconds between pictures"));
        benchmark::DoNotOptimize(box.BuildInput());
    }
}
BENCHMARK(BM_InputBoxBuild)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) { return bench::RunBenchmarks<QApplication>(argc, argv); }
