// CMsDialog: fixed sizes, footer, button order and results; the earlier icon.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "early/controls/button/Lumo.Button.h"
#include "early/controls/dialogs/Lumo.MsDialog.h"
#include "early/controls/icons/Lumo.StandardIcons.h"
#include "early/lib/ColorUtils.h"
#include "platform/Delphi.h"
#include "platform/ModalResult.h"
#include "tests/support/ModalAnswerer.h"

using namespace early;
using plat::TMsgDlgButtons;

namespace {

// What the dialog looked like while it ran.
struct Seen {
    QSize client, outer; // without and with the frame
    QRect prompt, footer;
    bool footerShown = false;
    plat::TColor footerColor = 0, promptColor = 0;
    struct Button {
        QRect geometry;
        QString text;
        CButtonIcon icon;
        CButtonPreset kind;
        plat::TColor presetColor, penColor;
        bool ignoreGlobalSync, formSynced;
    };
    std::vector<Button> buttons; // right to left
};

Seen Look(QWidget *modal)
{
    Seen seen;
    EXPECT_NE(qobject_cast<CMsDialogForm *>(modal), nullptr);
    seen.client = modal->size();
    seen.outer = modal->frameGeometry().size();
    const auto *prompt = modal->findChild<QLabel *>(QStringLiteral("Prompt"));
    const auto *footer = modal->findChild<QLabel *>(QStringLiteral("Footer"));
    seen.prompt = prompt->geometry();
    seen.promptColor = plat::FromQColor(prompt->palette().color(QPalette::WindowText));
    seen.footer = footer->geometry();
    seen.footerShown = footer->isVisible();
    seen.footerColor = plat::FromQColor(footer->palette().color(QPalette::Window));
    for (const CButton *b : modal->findChildren<CButton *>())
        seen.buttons.push_back({b->geometry(), b->Text(), b->ButtonIcon(), b->Preset()->Kind(), b->Preset()->Color(),
                                b->Pen()->Color(), b->Preset()->IgnoreGlobalSync(), b->Pen()->FormSyncedColor()});
    std::sort(seen.buttons.begin(), seen.buttons.end(),
              [](const Seen::Button &a, const Seen::Button &b) { return a.geometry.x() > b.geometry.x(); });
    return seen;
}

// Until the dialog is on the screen with its frame, where the platform gives it one
// (a window manager may frame a shown window a little later).
void WaitForTheFrame(QWidget *modal)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
    EXPECT_TRUE(QTest::qWaitFor([modal] { return modal->frameGeometry().size() != modal->size(); }, 2000))
        << "the platform frames the window";
}

int DefaultCharWidth()
{
    QImage scratch = plat::MakeBitmap(1, 1);
    plat::TCanvas canvas(scratch);
    return GetCharSize(canvas).x();
}

class MsDialogTest : public ::testing::Test {
protected:
    // Runs the dialog, records it, then answers with the button of that result (or closes it).
    int Run(TMsgDlgButtons buttons, plat::TModalResult press, CButtonPreset preset = cbprCustom,
            plat::TColor formcolor = plat::clWindow, bool footer = true, const QString &text = QStringLiteral("Hello"))
    {
        ModalAnswerer answerer;
        answerer.Then([&](QWidget *modal) {
            WaitForTheFrame(modal);
            seen = Look(modal);
            for (CButton *b : modal->findChildren<CButton *>())
                if (b->ModalResult() == press) {
                    b->Click();
                    return;
                }
            modal->close();
        });
        const int result = CMsDialog(QStringLiteral("Title"), text, ctWarning, buttons, preset, formcolor, footer,
                                     0xFFA028, false);
        EXPECT_EQ(answerer.Seen(), 1);
        return result;
    }
    Seen seen;
};

// The window's own sizes are client sizes; the 400 pixels for four buttons and the
// 135-pixel minimum height count the frame, and the buttons, footer and prompt
// width are measured from the outer width. The platform reports a frame here.
TEST_F(MsDialogTest, ThreeButtonsKeepTheCharacterWidthFourMakeItFourHundredOutside)
{
    Run({plat::mbYes, plat::mbNo, plat::mbCancel}, plat::mrNo);
    const int X = DefaultCharWidth();
    ASSERT_GT(X, 3);
    EXPECT_EQ(seen.client.width(), plat::MulDiv(260, X, 4));
    Run({plat::mbYes, plat::mbNo, plat::mbOK, plat::mbCancel}, plat::mrNo);
    ASSERT_GT(seen.outer.width(), seen.client.width()) << "a frame to count";
    EXPECT_EQ(seen.outer.width(), 400);
    ASSERT_EQ(seen.buttons.size(), 4u);
    EXPECT_EQ(seen.buttons.front().geometry.x(), 400 - 95 - 15);
    EXPECT_EQ(seen.buttons.back().geometry.x(), 400 - 4 * 95 - 15);
    EXPECT_EQ(seen.footer.width(), 400);
}

TEST_F(MsDialogTest, HeightsFollowThePromptWithAnOuterMinimum)
{
    Run({plat::mbOK}, plat::mrOk);
    const QSize frame = seen.outer - seen.client;
    ASSERT_GT(frame.height(), 0) << "a frame to count";
    ASSERT_LT(seen.prompt.height() + 65, 135 - frame.height()) << "one line stays under the minimum";
    EXPECT_EQ(seen.outer.height(), 135);
    const int buttonTop = seen.client.height() - 35;
    const int W = seen.outer.width();
    EXPECT_EQ(seen.buttons.front().geometry, QRect(W - 110, buttonTop, 90, 30));
    EXPECT_EQ(seen.footer, QRect(0, buttonTop - 5, W, seen.outer.height() - buttonTop));

    const QString longText = QStringLiteral("A long message ").repeated(30);
    Run({plat::mbOK}, plat::mrOk, cbprCustom, plat::clWindow, true, longText);
    EXPECT_GT(seen.prompt.height(), 100);
    EXPECT_LE(seen.prompt.width(), seen.outer.width() - 80);
    EXPECT_EQ(seen.client.height(), seen.prompt.height() + 65);
    EXPECT_EQ(seen.prompt.topLeft(), QPoint(plat::MulDiv(8, DefaultCharWidth(), 4) + 50, seen.prompt.y()));
}

TEST_F(MsDialogTest, FooterOnGivesThePensItsColourFooterOffTheWindowColour)
{
    const plat::TColor window = 0x204060;
    Run({plat::mbOK, plat::mbNo}, plat::mrOk, cbprCustom, window, true);
    EXPECT_TRUE(seen.footerShown);
    EXPECT_EQ(seen.footerColor, ColorTools::ChangeColorSat(window, -20));
    for (const Seen::Button &b : seen.buttons) {
        EXPECT_FALSE(b.formSynced);
        EXPECT_EQ(b.penColor, seen.footerColor);
    }
    EXPECT_EQ(seen.promptColor, plat::clWhite); // dark window: white text

    Run({plat::mbOK, plat::mbNo}, plat::mrOk, cbprCustom, 0xE0E0E0, false);
    EXPECT_FALSE(seen.footerShown);
    for (const Seen::Button &b : seen.buttons)
        EXPECT_EQ(b.penColor, plat::TColor(0xE0E0E0));
    EXPECT_EQ(seen.promptColor, plat::clBlack);
}

TEST_F(MsDialogTest, FluentPresetsBecomeCustom)
{
    Run({plat::mbOK}, plat::mrOk, cbprFluentRound);
    EXPECT_EQ(seen.buttons.front().kind, cbprCustom);
    Run({plat::mbOK}, plat::mrOk, cbprMetro);
    EXPECT_EQ(seen.buttons.front().kind, cbprMetro);
    EXPECT_EQ(seen.buttons.front().presetColor, plat::TColor(0xFFA028));
    EXPECT_TRUE(seen.buttons.front().ignoreGlobalSync);
}

TEST_F(MsDialogTest, OkStandsRightOfRetryAndRetryAnswersFour)
{
    EXPECT_EQ(Run({plat::mbOK, plat::mbRetry}, plat::mrRetry), 4);
    ASSERT_EQ(seen.buttons.size(), 2u);
    EXPECT_EQ(seen.buttons[0].text, QStringLiteral("Ok"));
    EXPECT_EQ(seen.buttons[0].icon, cicTrueYes);
    EXPECT_EQ(seen.buttons[0].geometry.x(), seen.outer.width() - 95 - 15);
    EXPECT_EQ(seen.buttons[1].text, QStringLiteral("Retry"));
    EXPECT_EQ(seen.buttons[1].icon, cicRetry);
    EXPECT_EQ(seen.buttons[1].geometry.x(), seen.outer.width() - 190 - 15);
    EXPECT_EQ(Run({plat::mbOK, plat::mbRetry}, plat::mrOk), plat::mrOk);
}

// No button is the cancel button: Escape, on the focused button or on the window,
// leaves the dialog open for a button to answer.
TEST_F(MsDialogTest, EscapeDoesNothing)
{
    bool openAfterEscape = false;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget *modal) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        QWidget *focused = modal->focusWidget();
        EXPECT_NE(qobject_cast<CButton *>(focused), nullptr) << "a button has the focus";
        if (focused != nullptr)
            QTest::keyClick(focused, Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Escape);
        openAfterEscape = modal->isVisible();
        for (CButton *b : modal->findChildren<CButton *>())
            if (b->ModalResult() == plat::mrRetry)
                b->Click();
    });
    EXPECT_EQ(CMsDialog(QStringLiteral("A issue occured"), QStringLiteral("Hello"), ctInformation,
                        {plat::mbOK, plat::mbRetry}, cbprCustom, plat::clWindow, true, 0xFFA028, false),
              plat::mrRetry);
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(openAfterEscape);
}

TEST_F(MsDialogTest, ClosingWithoutAButtonIsCancel)
{
    EXPECT_EQ(Run({plat::mbYes, plat::mbNo}, plat::mrNone), plat::mrCancel);
    EXPECT_EQ(Run({}, plat::mrNone), plat::mrCancel);
    EXPECT_TRUE(seen.buttons.empty());
}

// The earlier icon fills no background and outlines its shapes 2 pixels wide.
class EarlyIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(200, 200);
        icon = new CStandardIcon(&form);
        icon->resize(40, 60);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    plat::TColor At(int x, int y) const { return plat::FromQColor(icon->Surface().pixelColor(x, y)); }
    int Alpha(int x, int y) const { return qAlpha(icon->Surface().pixel(x, y)); }
    QWidget form;
    CStandardIcon *icon = nullptr;
};

TEST_F(EarlyIconTest, DiscFromCornerToCornerWithATwoPixelOutline)
{
    icon->Paint();
    EXPECT_EQ(icon->size(), QSize(40, 40));
    EXPECT_EQ(icon->Version(), QStringLiteral("1.1"));
    EXPECT_EQ(Alpha(0, 0), 0); // no background
    EXPECT_EQ(At(20, 0), plat::TColor(0x16F900));
    EXPECT_EQ(At(20, 2), plat::TColor(0x00E900)); // not 4 wide, as PenWidth would make it
    EXPECT_EQ(At(3, 20), plat::TColor(0x00E900));
}

TEST_F(EarlyIconTest, WarningTriangleSpansTheControlAndClearsTheDisc)
{
    icon->Paint();
    icon->SetIcon(ciconWarning);
    EXPECT_EQ(Alpha(2, 20), 0); // the disc beside the triangle is gone
    EXPECT_EQ(At(20, 39), plat::clBlack);
    EXPECT_EQ(At(20, 1), plat::clBlack);
    EXPECT_EQ(At(10, 36), plat::TColor(0x00F6FF));
    icon->SetIcon(ciconError);
    icon->SetIcon(ciconQuestion); // disc to disc paints over
    EXPECT_EQ(At(20, 0), plat::TColor(0xFF1100));
    EXPECT_EQ(Alpha(0, 39), 0); // leaving the warning cleared its corner
}

TEST_F(EarlyIconTest, StarAsTheCurrentIconDrawsIt)
{
    icon->SetIcon(ciconStar);
    // Top point (W div 2, H div 15) = (20, 2), sharper than a pixel: the first pixel
    // centres inside lie in row 4 and are rim, as the inner star starts lower.
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(Alpha(x, 3), 0) << x;
    EXPECT_EQ(At(20, 4), plat::TColor(0x01BAF8));
    EXPECT_EQ(At(20, 5), plat::TColor(0x00FFFF));
    EXPECT_EQ(At(20, 20), plat::TColor(0x00FFFF)); // the inner pentagon too (winding fill)
    EXPECT_EQ(Alpha(20, 36), 0);
}

} // namespace
