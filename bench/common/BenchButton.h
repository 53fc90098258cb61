#pragma once
// What the button benchmarks of both editions share: the main that makes the
// application object the widgets need before running the benchmarks, and the bench
// button, over either revision's CButton.
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace bench {

// A 205 x 40 button with caption, glyph icon, rounded corners and underline.
template <class Button>
struct BenchButton {
    QWidget form;
    Button *button;

    explicit BenchButton(typename Button::Icon icon)
    {
        form.resize(400, 200);
        button = new Button(&form);
        button->resize(205, 40);
        button->SetText(QStringLiteral("Generate new image"));
        button->SetButtonIcon(icon);
        button->SetRoundTransparent(true);
        button->UnderLine()->SetEnable(true);
        Button::SetApplicationActiveSource([] { return true; });
    }
};

// The widgets need an application object, made before the first benchmark; no
// display is needed.
inline int RunWidgetBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
