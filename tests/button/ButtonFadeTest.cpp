// Fade: the Blend arithmetic, the weight sequence per FASpeed, when a fade starts.
#include <QTest>

#include "ButtonFixture.h"

using namespace buttontest;
using namespace lumo;

namespace {

class ButtonFade : public ButtonFixture {
protected:
    void SetUp() override
    {
        ButtonFixture::SetUp();
        button->SetUseAccentColor(acNone);
        button->Colors()->SetLeave(0x000000);
        button->Colors()->SetEnter(0x0000C8); // red 200
        form.show(); // a fade needs a visible parent and button
    }

    // Red channel of the face as the paint would draw it now.
    int FaceRed() const
    {
        return plat::GetRValue(
            button->FadeBrushColor(button->PreviousState(), button->State(), button->Animations()->TimeProg(), false, false));
    }

    // Red of the face after the state change and after each timer step until the timer stops.
    std::vector<int> FadeToEnter()
    {
        std::vector<int> reds;
        button->SetState(mbsEnter);
        reds.push_back(FaceRed());
        for (int guard = 0; guard < 1000 && button->FadeTimerActive(); ++guard) {
            const int before = button->Animations()->TimeProg();
            button->FTimerAct();
            if (button->Animations()->TimeProg() != before)
                reds.push_back(FaceRed());
        }
        return reds;
    }
};

} // namespace

TEST(ButtonBlend, ExactArithmetic)
{
    const struct {
        plat::TColor c1, c2;
        uint8_t a;
        plat::TColor result;
    } cases[] = {
        {0x0000C8, 0x000000, 0, 0x000000},
        {0x0000C8, 0x000000, 10, 0x000014},  // v = Round(25.5) = 26: 200*26/256 = 20.3
        {0x0000C8, 0x000000, 50, 0x000064},  // v = Round(127.5) = 128
        {0x0000C8, 0x000000, 100, 0x0000C7}, // v = 255: one step short
        {0x000000, 0x0000C8, 10, 0x0000B3},  // floor(-20.3) = -21: 200 - 21
        {0xFFFFFF, 0x000000, 255, 0x898989}, // v = 650 kept to 8 bits = 138
        {0x00FF00, 0xFF0000, 100, 0x00FE00}, // floor(-254.004) = -255 on blue
    };
    for (const auto &c : cases)
        EXPECT_EQ(Blend(c.c1, c.c2, c.a), c.result) << int(c.a);
    EXPECT_EQ(Blend(plat::clWindow, 0x000000, 100), 0xFEFEFE); // system colours resolved
}

TEST_F(ButtonFade, WeightSequencePerSpeed)
{
    const struct {
        int speed;
        std::vector<int> reds;
    } cases[] = {
        // weights 0, 10, ..., 100 -> v = 0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255
        {10, {0, 20, 39, 59, 79, 100, 119, 139, 159, 179, 199}},
        // weights 0, 3, 6, ..., 90: ends a tenth short (v(90) = Round(229.5) = 230)
        {30, {}},
        // 100 div 150 = 0: the previous colours stay throughout
        {150, std::vector<int>(151, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.speed);
        button->Animations()->SetFASpeed(c.speed);
        button->SetState(mbsLeave);
        for (int guard = 0; guard < 1000 && button->FadeTimerActive(); ++guard)
            button->FTimerAct();
        const std::vector<int> reds = FadeToEnter();
        EXPECT_FALSE(button->FadeTimerActive());
        EXPECT_EQ(button->Animations()->TimeProg(), c.speed);
        if (c.speed == 30) {
            ASSERT_EQ(reds.size(), 31u);
            EXPECT_EQ(reds.front(), 0);
            EXPECT_EQ(reds[1], 6); // A = 3, v = Round(7.65) = 8: 200*8/256 = 6.25
            EXPECT_EQ(reds.back(), 179);
        } else {
            EXPECT_EQ(reds, c.reds);
        }
    }
}

TEST_F(ButtonFade, SpeedZeroShowsTheNewColoursAtOnce)
{
    button->Animations()->SetFASpeed(0);
    button->SetState(mbsEnter);
    EXPECT_EQ(FaceRed(), 200);
    button->FTimerAct(); // no step to take: the timer just stops
    EXPECT_FALSE(button->FadeTimerActive());
    EXPECT_EQ(FaceRed(), 200);
}

TEST_F(ButtonFade, FadeOffShowsTheCurrentStateDirectly)
{
    button->Animations()->SetFadeAnimation(false);
    button->SetState(mbsEnter);
    EXPECT_FALSE(button->FadeTimerActive());
    EXPECT_EQ(FaceRed(), 200);
}

TEST_F(ButtonFade, NoFadeStartsWhileInactiveOrHidden)
{
    appActive = false;
    button->SetState(mbsEnter);
    EXPECT_FALSE(button->FadeTimerActive());
    EXPECT_EQ(button->Animations()->TimeProg(), 0);
    EXPECT_EQ(FaceRed(), 0); // never faded: progress 0 shows the previous colours

    appActive = true;
    button->Animations()->SetTimeProg(10); // as after a finished fade
    form.hide();
    button->SetState(mbsLeave);
    button->SetState(mbsEnter);
    EXPECT_FALSE(button->FadeTimerActive());
    EXPECT_EQ(FaceRed(), 199); // the new colours at once

    form.show();
    button->hide();
    button->SetState(mbsLeave);
    EXPECT_FALSE(button->FadeTimerActive());
}

TEST_F(ButtonFade, SameStateAgainRestartsTheFade)
{
    button->SetState(mbsEnter);
    for (int i = 0; i < 12; ++i)
        button->FTimerAct();
    EXPECT_EQ(button->Animations()->TimeProg(), 10);
    button->SetState(mbsEnter);
    EXPECT_EQ(button->Animations()->TimeProg(), 0);
    EXPECT_TRUE(button->FadeTimerActive());
    EXPECT_EQ(button->PreviousState(), mbsEnter);
    EXPECT_EQ(FaceRed(), 200);
}

TEST_F(ButtonFade, TimerDrivesTheFadeToItsEnd)
{
    button->SetState(mbsEnter);
    ASSERT_TRUE(button->FadeTimerActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !button->FadeTimerActive(); }, 5000));
    EXPECT_EQ(button->Animations()->TimeProg(), 10);
}

TEST_F(ButtonFade, PaintShowsTheFadedColour)
{
    button->SetRoundAmount(-1);
    button->SetState(mbsEnter);
    for (int i = 0; i < 5; ++i)
        button->FTimerAct();
    EXPECT_EQ(plat::GetRValue(At(button->PaintToImage(), 55, 4)), 100);
}
