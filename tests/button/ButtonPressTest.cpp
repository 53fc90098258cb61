// The press animation in both engines: what a press changes and that the
// release gives it back exactly.
#include <QTest>

#include "ButtonFixture.h"

using namespace buttontest;
using namespace lumo;

namespace {

// Runs the press animation directly through Animation, where false plays the press and true the
// release, and checks the state after each half. The draw engine leaves the widget alone and
// collects its shrink in ShX and ShY; the component engine changes the widget's geometry and font
// size. Both work in whole steps, so the expected values are the step size times PAShrinkAmount,
// and a release must undo exactly what the press added up.
class ButtonPress : public ButtonFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the button that the next lines configure.
        // A delay of 0 makes the steps run without waiting.
        ButtonFixture::SetUp();
        button->Animations()->SetPressAnimation(true);
        button->Animations()->SetPADelay(0);
    }
};

} // namespace

TEST_F(ButtonPress, DrawEngineShrinksTheImageAndGrowsItBack)
{
    // A step is a fiftieth of each side, rounded, and the shrink is that times the steps: 110 / 50
    // gives 2, and 6 steps give 12.
    const struct {
        int width, height, steps, shX, shY;
    } cases[] = {
        {110, 40, 6, 12, 6},  // dx = Round(2.2) = 2, dy = Round(0.8) = 1
        {125, 75, 3, 6, 6},   // dx = Round(2.5) = 2 (half to even), dy = Round(1.5) = 2
        {20, 10, 2, 2, 2},    // below 1 raised to 1
        {110, 40, 0, 0, 0},   // no steps at all
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        button->resize(c.width, c.height);
        button->Animations()->SetPAShrinkAmount(c.steps);
        button->Animation(false);
        EXPECT_EQ(button->ShX(), c.shX);
        EXPECT_EQ(button->ShY(), c.shY);
        button->Animation(true);
        EXPECT_EQ(button->ShX(), 0);
        EXPECT_EQ(button->ShY(), 0);
    }
}

TEST_F(ButtonPress, DrawEngineAdvancesTheFadeOneStepPerRound)
{
    button->Animations()->SetPAShrinkAmount(4);
    button->Animations()->SetTimeProg(0);
    button->Animation(false);
    EXPECT_EQ(button->Animations()->TimeProg(), 4);
}

// Rounding must be symmetric for the button to return to its place. In the second case Left goes 5
// + 2 * 2 = 9 on press and 9 - 2 * 2 = 5 on release, while the width goes 120 - 2 * 3 = 114 and
// back.
TEST_F(ButtonPress, ComponentEngineRestoresGeometryAndFontExactly)
{
    const struct {
        QRect geometry;
        int fontSize, steps;
        QRect pressed;
        int pressedFont;
    } cases[] = {
        // w = 2, h = 1, fs = 1: Left moves Round(1) = 1, Top Round(0.5) = 0 per step
        {QRect(30, 40, 110, 40), 12, 6, QRect(36, 40, 98, 34), 6},
        // w = 3, h = 3: Round(1.5) = 2 on press, Round(-1.5) = -2 on release
        {QRect(5, 7, 120, 120), 10, 2, QRect(9, 11, 114, 114), 8},
    };
    for (const auto &c : cases) {
        button->Animations()->SetPAAnimateEngine(cbneComponent);
        button->Animations()->SetPAShrinkAmount(c.steps);
        button->setGeometry(c.geometry);
        button->Font().SetSize(c.fontSize);
        button->Animation(false);
        EXPECT_EQ(button->geometry(), c.pressed);
        EXPECT_EQ(button->Font().Size(), c.pressedFont);
        button->Animation(true);
        EXPECT_EQ(button->geometry(), c.geometry);
        EXPECT_EQ(button->Font().Size(), c.fontSize);
    }
}

// A release can arrive with no press before it; growing anyway would leave the button larger than
// its layout.
TEST_F(ButtonPress, ComponentReleaseWithoutPressMovesNothing)
{
    button->Animations()->SetPAAnimateEngine(cbneComponent);
    button->setGeometry(30, 40, 110, 40);
    button->Animation(true);
    EXPECT_EQ(button->geometry(), QRect(30, 40, 110, 40));
    EXPECT_EQ(button->Font().Size(), 12);
}

TEST_F(ButtonPress, PressAnimationOffDoesNothing)
{
    button->Animations()->SetPressAnimation(false);
    button->Animation(false);
    EXPECT_EQ(button->ShX(), 0);
    button->Animations()->SetPAAnimateEngine(cbneComponent);
    button->Animation(false);
    EXPECT_EQ(button->size(), QSize(110, 40));
}

TEST_F(ButtonPress, MousePressAndReleaseRunBothHalves)
{
    button->Animations()->SetPAAnimateEngine(cbneComponent);
    button->Animations()->SetPAShrinkAmount(3);
    button->setGeometry(30, 40, 110, 40);
    form.show();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 20));
    // Three steps of 2 by 1 pixels: the width falls to 104 and the height to 37, Left moves by 3,
    // and Top stays because half a pixel rounds to 0.
    EXPECT_EQ(button->geometry(), QRect(33, 40, 104, 37));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 18));
    EXPECT_EQ(button->geometry(), QRect(30, 40, 110, 40));
}
