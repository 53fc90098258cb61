// Layout figures of the run-time dialogs: units, prompt widths, title bar, footer and
// the text-colour correction.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QTest>

#include "controls/common/Lumo.DialogText.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/Delphi.h"
#include "platform/StyleManager.h"
#include "platform/SystemInfo.h"
#include "tests/dialogs/DialogProbe.h"
#include "tests/support/ScopedEnvironment.h"

using namespace lumo;
using namespace dialogs_test;

namespace {

// Each test starts with a fresh box that has not been built. X and Y read the units the build
// leaves in DialogUnits, so call them after ExecuteInherited.
struct Built : ::testing::Test {
    Probe<CDialogBox> box;
    int X() const { return box.DialogUnits.x(); }
    int Y() const { return box.DialogUnits.y(); }
};

} // namespace

TEST_F(Built, DialogUnitsAreTheAverageLetterWidthAndTheLetterHeight)
{
    box.ExecuteInherited();
    QImage scratch = plat::MakeBitmap(1, 1);
    plat::TCanvas canvas(scratch);
    canvas.Font = box.TextFont();
    // The sample holds all 52 letters, so its width divided by 52 is the average letter width in
    // whole pixels; a 390 pixel sample gives 390 / 52 = 7. Measuring with the box's own TextFont
    // matters, since another font would give other units.
    const QSize extent = canvas.TextExtent(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(box.DialogUnits, QPoint(extent.width() / 52, extent.height()));
    EXPECT_GT(X(), 4);
    EXPECT_GT(Y(), 10);
}

TEST_F(Built, TitleBarThenPromptThreeUnitsInAndOneLineDown)
{
    box.SetText(QStringLiteral("Hello"));
    box.ExecuteInherited();
    EXPECT_EQ(box.FTitlebarHeight, plat::TTitleBarPanel::kDefaultHeight);
    ASSERT_NE(box.Form->TitleBar(), nullptr);
    EXPECT_TRUE(box.Form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(box.Prompt->pos(), QPoint(3 * X(), Y() + box.FTitlebarHeight));
    EXPECT_EQ(box.Prompt->text(), QStringLiteral("Hello"));
    // Outer = client here: the prompt step adds the window's height once more.
    const int promptBottom = box.Prompt->y() + box.Prompt->height();
    // promptBottom already contains the title bar, because the prompt starts below it, so the
    // title bar counts twice in this sum. With a bar of 30, a prompt bottom of 64 and a button
    // height of 32 the client height is 126.
    EXPECT_EQ(box.Form->ClientHeight(), box.FTitlebarHeight + promptBottom + box.FButtonHeight);
    // The prompt's left margin is repeated on its right side.
    EXPECT_EQ(box.Form->ClientWidth(), 2 * box.Prompt->x() + box.Prompt->width());
}

// Maximum prompt width in average character widths: 80 characters keep 80, longer
// texts get 62; with ExtraSpacingUnits 5 the texts of 64..80 characters lose 5.
struct WidthCase {
    int length;
    int extraUnits;
    int expectedUnits;
};
// GoogleTest finds this by argument lookup and prints the case readably in failure messages; it
// has to stay in the same namespace as WidthCase.
void PrintTo(const WidthCase &c, std::ostream *os) { *os << c.length << "chars_extra" << c.extraUnits; }

class PromptWidth : public ::testing::TestWithParam<WidthCase> {};

// Covers the limit itself, the prompt that has to stay within it, and the window that grows by the
// extra units. The extra units widen the window even where they take nothing from the prompt, as
// with 63 characters.
TEST_P(PromptWidth, MaximumWidthInCharacterUnits)
{
    Probe<CDialogBox> box;
    box.ExtraSpacingUnits = GetParam().extraUnits;
    // Words gives exactly the requested number of characters, five letters and then a space, so
    // the length picks the rule under test and the text can still wrap.
    box.SetText(Words(GetParam().length));
    box.ExecuteInherited();
    const int X = box.DialogUnits.x();
    EXPECT_EQ(box.Prompt->maximumWidth(), GetParam().expectedUnits * X);
    EXPECT_LE(box.Prompt->width(), GetParam().expectedUnits * X);
    EXPECT_EQ(box.Form->ClientWidth(), GetParam().extraUnits * X + 2 * box.Prompt->x() + box.Prompt->width());
}

// The pairs sit on both sides of each switch. Without extra units 80 keeps 80 and 81 drops to 62.
// With 5 extra units 63 is untouched, 64 gives 64 - 5 = 59 and 80 gives 75, while 81 and 150 get
// the plain 62, with no 5 taken off.
INSTANTIATE_TEST_SUITE_P(Lengths, PromptWidth,
                         ::testing::Values(WidthCase{80, 0, 80}, WidthCase{81, 0, 62}, WidthCase{200, 0, 62},
                                           WidthCase{12, 0, 12}, WidthCase{63, 5, 63}, WidthCase{64, 5, 59},
                                           WidthCase{70, 5, 65}, WidthCase{80, 5, 75}, WidthCase{81, 5, 62},
                                           WidthCase{150, 5, 62}));

TEST_F(Built, LongTextWrapsIntoSeveralLinesWithinTheLimit)
{
    box.SetText(Words(300));
    box.ExecuteInherited();
    const int lineHeight = QFontMetrics(box.Prompt->font()).lineSpacing();
    // 300 characters at about 62 to a line need nearly five lines; asking for four leaves room for
    // letters narrower than the average.
    EXPECT_GE(box.Prompt->height(), 4 * lineHeight);
    EXPECT_LE(box.Prompt->width(), 62 * X());
    // The lower bound shows that the wrapped prompt really uses its limit of 62 units instead of
    // shrinking to something much narrower.
    EXPECT_GT(box.Prompt->width(), 50 * X());
}

// A prompt that wraps keeps its width limit; one that fits on a line is as wide as
// its text.
TEST(PromptSize, WrappedTextTakesTheWholeLimitAndAShortTextItsOwnWidth)
{
    // 100 and 81 characters fall under the limit of 62 units, 20 characters under one of 20 units.
    // Which branch below applies is decided by measuring the text, because the real letters may be
    // wider or narrower than the average unit.
    for (const int length : {100, 81, 20}) {
        SCOPED_TRACE(length);
        Probe<CDialogBox> box;
        box.SetText(Words(length));
        box.ExecuteInherited();
        const int X = box.DialogUnits.x();
        const int limit = (length > 80 ? 62 : length) * X;
        // The fractional advance is rounded up, as a width cut down to whole pixels could be too
        // small for the line.
        const int oneLine = int(std::ceil(QFontMetricsF(box.Prompt->font()).horizontalAdvance(box.Text())));
        const int lineHeight = QFontMetrics(box.Prompt->font()).lineSpacing();
        if (oneLine > limit) {
            EXPECT_EQ(box.Prompt->width(), limit);
            EXPECT_GE(box.Prompt->height(), 2 * lineHeight);
        } else {
            EXPECT_EQ(box.Prompt->width(), oneLine);
            EXPECT_LT(box.Prompt->height(), 2 * lineHeight);
        }
        EXPECT_EQ(box.Form->ClientWidth(), 2 * box.Prompt->x() + box.Prompt->width());
    }
}

// The two ways a wrapped prompt is sized: the current dialog keeps the whole
// limit, the earlier one its longest line; a text that fits is as wide either way,
// and the lines are the same in both.
TEST(WrappedTextSize, LimitOrLongestLine)
{
    const QFont font(QStringLiteral("Segoe UI"), 10);
    const QFontMetricsF metrics(font);
    const QString word = QStringLiteral("wwwwwwwwww");
    const QRectF oneLine = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, word);
    const int wordWidth = int(std::ceil(oneLine.width()));
    const int lineHeight = int(std::ceil(metrics.lineSpacing()));
    // With a word 100 pixels wide the limit is 150, so two words and a space cannot share a line
    // and the wrap has to come at the space.
    const int limit = wordWidth + wordWidth / 2; // one word fits, two do not
    struct Case {
        QString text;
        int limitWidth, longestWidth, lines;
    };
    // One word needs no wrap, so both modes give its own width. Two words wrap, and there the
    // modes differ: the whole limit against one word. In the last case the line break is in the
    // text itself and nothing is wrapped, so even the Limit mode gives the longest line.
    const Case cases[] = {
        {word, wordWidth, wordWidth, 1},
        {word + QLatin1Char(' ') + word, limit, wordWidth, 2},
        {word + QLatin1Char('\n') + QStringLiteral("ww"), wordWidth, wordWidth, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QSize kept = WrappedTextSize(c.text, font, limit, WrapWidth::Limit);
        const QSize fitted = WrappedTextSize(c.text, font, limit, WrapWidth::LongestLine);
        EXPECT_EQ(kept.width(), c.limitWidth);
        EXPECT_EQ(fitted.width(), c.longestWidth);
        EXPECT_EQ(kept.height(), fitted.height());
        // lineHeight is rounded up per line, while a total may be rounded once, hence the pixel of
        // slack. A spacing of 17.4 gives a lineHeight of 18, but two lines take 34.8, rounded up
        // to 35, which is 2 * 18 - 1.
        EXPECT_GE(kept.height(), c.lines * lineHeight - 1);
        EXPECT_LT(kept.height(), (c.lines + 1) * lineHeight - 1);
    }
}

TEST_F(Built, FooterStripUnderTheButtonsInTheDarkenedColour)
{
    box.SetFormColor(0x808080);
    box.SetText(QStringLiteral("Footer"));
    box.ExecuteInherited();
    EXPECT_EQ(box.FButtonHeight, 32); // 80 % of the button's 40
    EXPECT_EQ(box.FButtonOffset, plat::MulDiv(1, Y(), 3));
    ASSERT_NE(box.Footer, nullptr);
    // The strip leaves the same offset above and below the button height: with a vertical unit of
    // 18 the offset is 6 and the strip 32 + 2 * 6 = 44 high.
    EXPECT_EQ(box.Footer->height(), box.FButtonHeight + 2 * box.FButtonOffset);
    // QRect::bottom() is the last row inside the rectangle, so one is added to compare it with a
    // height.
    EXPECT_EQ(box.Footer->geometry().bottom() + 1, box.Form->ClientHeight());
    EXPECT_EQ(box.Footer->width(), box.Form->ClientWidth());
    // Each channel ends up 20 lower than the window's: 0x80 is 128 and 0x6C is 108.
    EXPECT_EQ(plat::FromQColor(box.Footer->palette().color(QPalette::Window)), 0x6C6C6C);
    // The window is built but not shown, so isVisible() would be false here in any case;
    // isHidden() tells whether the strip itself was hidden.
    EXPECT_FALSE(box.Footer->isHidden());
}

TEST_F(Built, CustomFooterColourAndHiddenFooter)
{
    box.SetFooterColor(0x112233);
    // Setting a footer colour also raises this flag, and the strip then shows the given colour
    // unchanged in place of a darkened window colour.
    EXPECT_TRUE(box.CustomFooterColor);
    box.SetEnableFooter(false);
    box.ExecuteInherited();
    EXPECT_EQ(plat::FromQColor(box.Footer->palette().color(QPalette::Window)), 0x112233);
    // Switching the footer off hides the strip but still creates it, so its palette can be read
    // above. Leaving out the buttons, as in the next test, creates no strip at all.
    EXPECT_TRUE(box.Footer->isHidden());
}

TEST_F(Built, NoButtonsNoFooterAndNoPromptWhenSwitchedOff)
{
    box.HasButtons = false;
    box.PromptCreation = false;
    box.ExecuteInherited();
    EXPECT_EQ(box.Footer, nullptr);
    EXPECT_EQ(box.Prompt, nullptr);
    // Neither the prompt nor the button step adds its height, which leaves the title bar alone.
    EXPECT_EQ(box.Form->ClientHeight(), box.FTitlebarHeight);
}

TEST_F(Built, ResizeFormKeepsTheFooterAtTheBottom)
{
    box.SetText(QStringLiteral("Resize"));
    box.ExecuteInherited();
    const int width = box.Form->ClientWidth();
    // A size of -1 keeps that side as it is, so this call changes the height and the later one the
    // width. The footer has to follow both: its place depends on the height, its own width on the
    // window's.
    box.ResizeForm(-1, box.Form->ClientHeight() + 25);
    EXPECT_EQ(box.Form->ClientWidth(), width);
    EXPECT_EQ(box.Footer->geometry().bottom() + 1, box.Form->ClientHeight());
    box.ResizeForm(300, -1);
    EXPECT_EQ(box.Form->ClientWidth(), 300);
    EXPECT_EQ(box.Footer->width(), 300);
}

TEST_F(Built, WindowColourClWindowBecomesTheStyleButtonFaceAndStays)
{
    box.ExecuteInherited();
    const plat::TColor face = plat::TStyleManager::StyleColor(plat::clBtnFace);
    // The build writes the replacement back into the box's FormColor and does not merely paint the
    // window with it, which is why the second build below no longer meets clWindow.
    EXPECT_EQ(box.FormColor(), face);
    EXPECT_EQ(box.Form->Color(), face);
    box.ExecuteInherited(); // a second build starts from the replaced colour
    EXPECT_EQ(box.FormColor(), face);
}

// Title-bar text and glyphs: white up to lightness 65, black above.
TEST(DialogTitleBar, ForegroundFollowsTheDialogColourLightness)
{
    struct Case {
        plat::TColor color;
        plat::TColor foreground;
    };
    // 0x41 is 65, the last grey that gets white, and 0x42 is 66, the first that gets black; the
    // other two lie far from the switch.
    for (const Case c : {Case{0x414141, plat::clWhite}, Case{0x424242, plat::clBlack}, Case{0x000000, plat::clWhite},
                         Case{0xF0F0F0, plat::clBlack}}) {
        Probe<CDialogBox> box;
        box.SetFormColor(c.color);
        box.ExecuteInherited();
        const plat::TTitleBarPanel *bar = box.Form->TitleBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Background(), c.color);
        EXPECT_EQ(bar->Foreground(), c.foreground) << std::hex << c.color;
        // The bar has to span the window, since it is the area by which a window without a frame
        // is dragged.
        EXPECT_EQ(bar->width(), box.Form->width());
    }
}

// Text as light as the window (within 75) moves 150 away: darker on a light window
// (lightness above 155), lighter on a darker one. 76 apart stays.
struct AdjustCase {
    plat::TColor window;
    plat::TColor text;
    plat::TColor expected;
};
void PrintTo(const AdjustCase &c, std::ostream *os)
{
    *os << "window" << std::hex << c.window << "_text" << c.text;
}

// The colours are set before the build because the correction happens during it. The corrected
// colour must show up in two places: in the box's own TextFont and in the palette of the prompt
// label.
class TextAdjust : public ::testing::TestWithParam<AdjustCase> {};

TEST_P(TextAdjust, TooCloseTextMovesAway)
{
    Probe<CDialogBox> box;
    box.SetFormColor(GetParam().window);
    box.TextFont().Color = GetParam().text;
    box.SetText(QStringLiteral("Adjusted"));
    box.ExecuteInherited();
    EXPECT_EQ(box.TextFont().Color, GetParam().expected);
    EXPECT_EQ(plat::FromQColor(box.Prompt->palette().color(QPalette::WindowText)), GetParam().expected);
}

// The greys in decimal: on white (255) text 180 is 75 away and becomes 180 - 150 = 30, or 0x1E. On
// window 80 text 155 would become 305 and stops at 255. With equal colours window 155 still counts
// as dark and gives 255, while window 156 gives 156 - 150 = 6.
INSTANTIATE_TEST_SUITE_P(Lightness, TextAdjust,
                         ::testing::Values(AdjustCase{0xFFFFFF, 0xB4B4B4, 0x1E1E1E},  // 75 apart: darker
                                           AdjustCase{0xFFFFFF, 0xB3B3B3, 0xB3B3B3},  // 76 apart: kept
                                           AdjustCase{0x505050, 0x9B9B9B, 0xFFFFFF},  // 75 apart, dark window
                                           AdjustCase{0x505050, 0x9C9C9C, 0x9C9C9C},  // 76 apart
                                           AdjustCase{0x9B9B9B, 0x9B9B9B, 0xFFFFFF},  // window 155: lighter
                                           AdjustCase{0x9C9C9C, 0x9C9C9C, 0x060606}));// window 156: darker

// White text on a white window is the closest pair possible, so the correction would certainly
// change it if it still ran.
TEST(TextAdjustOff, TextColourIsKept)
{
    Probe<CDialogBox> box;
    box.SetFormColor(0xFFFFFF);
    box.TextFont().Color = 0xFFFFFF;
    box.SetAutoTextAdjust(false);
    box.ExecuteInherited();
    EXPECT_EQ(box.TextFont().Color, 0xFFFFFF);
}

TEST(DialogDefaults, FreshDialogBox)
{
    CDialogBox box;
    EXPECT_EQ(box.TextFont().Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(box.TextFont().Size(), 10);
    EXPECT_EQ(box.TextFont().Color, plat::clBlack);
    EXPECT_EQ(box.FormColor(), plat::clWindow);
    EXPECT_EQ(box.ButtonDesign()->Preset()->Color(), 0xFFA028);
    EXPECT_TRUE(box.EnableFooter());
    EXPECT_TRUE(box.AutoTextAdjust());
    EXPECT_FALSE(box.GlobalSyncTogle());
    EXPECT_FALSE(box.CustomFooterColor);
    // There is no window until the box is built, so code that uses Form, Prompt or Footer has to
    // run after that step.
    EXPECT_EQ(box.Form, nullptr);
    CDialog dialog;
    EXPECT_EQ(dialog.ExtraSpacingUnits, 5);
    EXPECT_EQ(dialog.ImageHeight, 40);
    EXPECT_EQ(dialog.Kind(), ctInformation);
    EXPECT_EQ(dialog.Buttons(), plat::TMsgDlgButtons{plat::mbOK});
    CInputBox input;
    EXPECT_TRUE(input.CanCancel());
    EXPECT_FALSE(input.NumbersOnly());
    EXPECT_TRUE(input.PasswordChar().isNull());
    // The result starts as cancel, so a box that has not been run does not look confirmed.
    EXPECT_EQ(input.DialogResult, cidrCancel);
}

// A title is shown as written: markup in it is not interpreted.
TEST(DialogTitleBar, CaptionShowsTheTitleAsPlainText)
{
    const QString title = QStringLiteral("<b>Bold</b> <i>tags</i> & more");
    Probe<CDialogBox> box;
    box.SetTitle(title);
    box.ExecuteInherited();
    const QLabel *caption = box.Form->TitleBar()->Caption();
    EXPECT_EQ(caption->text(), title);
    // text() returns the same string whether or not the label interprets it, so the width is the
    // real check: interpreted tags would take up no room and the label would ask for less than the
    // full string needs.
    EXPECT_GE(caption->sizeHint().width(), QFontMetrics(caption->font()).horizontalAdvance(title));
}

// Older systems keep the window manager's title bar.
TEST(DialogTitleBar, BelowVersionSixTheWindowKeepsItsOwnFrame)
{
    Probe<CDialogBox> box;
    {
        // The reported version 5.1 is needed while the window is built, so the object lives just
        // for this block and the results are read after it.
        const testsvc::TScopedEnvironment windowsXp(
            [](plat::TEnvironment &process) { process.Version = [] { return plat::OSVersion{5, 1}; }; });
        box.SetText(QStringLiteral("Old"));
        box.ExecuteInherited();
    }
    EXPECT_EQ(box.FTitlebarHeight, 0);
    EXPECT_EQ(box.Form->TitleBar(), nullptr);
    EXPECT_FALSE(box.Form->windowFlags() & Qt::FramelessWindowHint);
    // Without a title bar of its own the window starts the prompt one vertical unit down, with
    // nothing added.
    EXPECT_EQ(box.Prompt->y(), box.DialogUnits.y());
}

// Where the window system offers no move of its own (as here), the bar moves the
// window itself while the left button is held.
TEST(DialogTitleBar, DraggingTheBarMovesTheWindow)
{
    Probe<CDialogBox> box;
    box.SetText(QStringLiteral("Drag me"));
    box.ExecuteInherited();
    box.Form->move(200, 150);
    box.Form->show();
    QApplication::processEvents();
    plat::TTitleBarPanel *bar = box.Form->TitleBar();
    // The pointer goes from (20, 10) to (70, 40), which is 50 right and 30 down, so the window
    // goes from (200, 150) to (250, 180). The positions are relative to the bar, and the release
    // repeats the last one so that it adds no movement.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseMove(bar, QPoint(70, 40));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(70, 40));
    EXPECT_EQ(box.Form->pos(), QPoint(250, 180));
    QTest::mouseMove(bar, QPoint(90, 40)); // no button held: stays
    EXPECT_EQ(box.Form->pos(), QPoint(250, 180));
    box.Form->hide();
}
