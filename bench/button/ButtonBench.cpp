// One paint of a typical button, and a whole 10-step fade.
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "controls/button/Lumo.Button.h"

namespace {

// The widgets need an application object; made once, before the first widget.
struct Application {
    Application()
    {
        if (QApplication::instance() != nullptr)
            return;
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "button_bench";
        static char *argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
};

// A 205 x 40 button with caption, glyph icon, rounded corners and underline.
struct BenchButton {
    Application application; // first member: exists before the form
    QWidget form;
    lumo::CButton *button;

    explicit BenchButton(lumo::CButtonIcon icon = lumo::cicRetry)
    {
        form.resize(400, 200);
        button = new lumo::CButton(&form);
        button->resize(205, 40);
        button->SetText(QStringLiteral("Generate new image"));
        button->SetButtonIcon(icon);
        button->SetRoundTransparent(true);
        button->UnderLine()->SetEnable(true);
        lumo::CButton::SetApplicationActiveSource([] { return true; });
    }
};

// Argument: the glyph icon (cicRetry is a colour emoji, cicUpload a plain symbol, cicNone none).
void BM_PaintOnce(benchmark::State &state)
{
    BenchButton b(static_cast<lumo::CButtonIcon>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.button->PaintToImage());
}
BENCHMARK(BM_PaintOnce)->Arg(lumo::cicRetry)->Arg(lumo::cicUpload)->Arg(lumo::cicNone)->Unit(benchmark::kMicrosecond);

// A state change and its ten fade steps, each a full paint.
void BM_TenStepFade(benchmark::State &state)
{
    BenchButton b;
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

BENCHMARK_MAIN();
