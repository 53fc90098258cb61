#pragma once
// A button on a form of known colour, with the "application active" answer under
// the test's control and the program-wide preset restored after each test.
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/button/Lumo.Button.h"
#include "lib/Lumo.ColorUtils.h"
#include "tests/support/ScopedEnvironment.h"

namespace buttontest {

constexpr plat::TColor kFormColor = 0x00C000; // green form: outer colour is easy to tell apart

inline plat::TColor At(const QImage &image, int x, int y) { return plat::FromQColor(image.pixelColor(x, y)); }

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

class ButtonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 300);
        form.setProperty("Color", kFormColor);
        button = new lumo::CButton(&form);
    }

    void TearDown() override
    {
        lumo::GlobalSync = false;
        lumo::gspreset = lumo::cbprFluent;
        lumo::gspresetcolor = 0xFF0000;
    }

    // Plain colours of our own, no accent, no fade, no rounding: each pixel has one meaning.
    void UsePlainColors(plat::TColor leave = 0x402010, plat::TColor enter = 0x604030, plat::TColor down = 0x100804)
    {
        button->SetUseAccentColor(lumo::acNone);
        button->Colors()->SetLeave(leave);
        button->Colors()->SetEnter(enter);
        button->Colors()->SetDown(down);
        button->Colors()->SetBLine(0x0000FF);
        button->Animations()->SetFadeAnimation(false);
    }

    bool appActive = true;
    const testsvc::TScopedApplicationActive activeAnswer{appActive};
    QWidget form;
    lumo::CButton *button = nullptr;
};

} // namespace buttontest
