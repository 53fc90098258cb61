#pragma once
// What the button benchmarks of both editions share, over either revision's
// CButton: the bench button and one paint of it.
#include <QWidget>
#include <benchmark/benchmark.h>

#include "tests/support/ScopedEnvironment.h"

namespace bench {

// A 205 x 40 button with caption, glyph icon, rounded corners and underline.
template <class Button>
struct BenchButton {
    // The application counts as active, as on a desktop where the program has the focus.
    static constexpr bool kActive = true;
    const testsvc::TScopedApplicationActive active{kActive};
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
    }
};

// One whole paint; the benchmark's argument is the glyph icon.
template <class Button>
void PaintOnce(benchmark::State &state)
{
    BenchButton<Button> b(static_cast<typename Button::Icon>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(b.button->PaintToImage());
}

} // namespace bench
