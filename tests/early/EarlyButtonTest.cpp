// The earlier button: faces, caption with its glyph, the bitmap square, flat
// colours, presets, the press step and the Enter key.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "early/controls/button/Lumo.Button.h"
#include "platform/Canvas.h"
#include "tests/support/ScopedEnvironment.h"

using namespace early;

namespace {

// Pure green for the form differs from all three face colours, so a pixel tells whether it belongs
// to the form or to the button.
constexpr plat::TColor kFormColor = 0x00C000;
constexpr plat::TColor kLeave = 0x402010, kEnter = 0x604030, kDown = 0x100804;

plat::TColor At(const QImage &image, int x, int y) { return plat::FromQColor(image.pixelColor(x, y)); }

// Counts exact matches only. Smoothed edges of letters are blended and do not count, which is why
// the caption checks ask for a minimum number of pixels and not an exact one.
int CountColor(const QImage &image, plat::TColor color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == color;
    return n;
}

// Left-most column holding a pixel of the colour, -1 when none.
int LeftMost(const QImage &image, plat::TColor color)
{
    // Columns form the outer loop, so the first hit is already the left-most and the scan can
    // stop.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (At(image, x, y) == color)
                return x;
    return -1;
}

class EarlyButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 300);
        form.setProperty("Color", kFormColor);
        // The form is the parent and deletes the button, so the fixture must not delete it as
        // well.
        button = new CButton(&form);
    }
    // GlobalSync is shared by the whole process; a value left on would reach the buttons of later
    // tests.
    void TearDown() override { GlobalSync = false; }
    // Own colours, no fade, no rounding, no underline: each pixel has one meaning.
    void UsePlainLook()
    {
        button->Colors()->SetLeave(kLeave);
        button->Colors()->SetEnter(kEnter);
        button->Colors()->SetDown(kDown);
        button->Animations()->SetFadeAnimation(false);
        button->SetRoundTransparent(false);
        button->UnderLine()->SetEnable(false);
    }

    // Must stay declared before activeAnswer, which is built from it. The form comes after both,
    // so it and its button are destroyed while the answer is still in place.
    bool appActive = false;
    const testsvc::TScopedApplicationActive activeAnswer{appActive};
    QWidget form;
    CButton *button = nullptr;
};

TEST_F(EarlyButtonTest, StartsWithItsOwnColoursAndFormSyncedPen)
{
    EXPECT_EQ(button->Version(), QStringLiteral("1.3"));
    EXPECT_EQ(button->Colors()->Leave(), plat::TColor(0xC57517)); // no accent colour replaces them
    EXPECT_EQ(button->Animations()->PAShrinkAmount(), 3);
    EXPECT_TRUE(button->Pen()->FormSyncedColor());
    EXPECT_TRUE(button->BIcoBitmap().isNull());
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 0, 0), kFormColor); // rounded corner in the form's colour
    EXPECT_EQ(At(image, 55, 3), plat::TColor(0xC57517));
}

TEST_F(EarlyButtonTest, FaceOfEachState)
{
    UsePlainLook();
    button->SetText(QString());
    const std::pair<CButtonState, plat::TColor> cases[] = {{mbsLeave, kLeave}, {mbsEnter, kEnter}, {mbsDown, kDown}};
    for (const auto &[state, color] : cases) {
        button->SetState(state);
        const QImage image = button->PaintToImage();
        EXPECT_EQ(At(image, 1, 1), color);
        // Points near opposite corners of the 110 x 40 button show that the face fills all of it.
        EXPECT_EQ(At(image, 108, 38), color);
    }
    // The loop ended with mbsDown, so the grey is the mean of the kDown channels: 28 div 3 = 9.
    // Another order of the cases would change the expected value.
    button->SetEnabled(false);
    EXPECT_EQ(At(button->PaintToImage(), 5, 5), plat::TColor(0x090909)); // (4 + 8 + 16) div 3
}

TEST_F(EarlyButtonTest, OnlyTheFaceFadesTheCaptionChangesAtOnce)
{
    UsePlainLook();
    button->Animations()->SetFadeAnimation(true);
    button->TextColors()->SetLeave(0x0000FF);
    button->TextColors()->SetEnter(0xFF0000);
    button->SetText(QStringLiteral("MMMM"));
    button->Font().Bold = true;
    // Large bold letters have strokes wide enough to hold pixels of the pure text colour, which
    // CountColor needs.
    button->Font().SetSize(20);
    button->Animations()->SetTimeProg(0); // the first frame of a fade from leave to enter
    button->SetState(mbsEnter);
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 2, 2), kLeave);
    // On the first frame the face is still wholly kLeave, yet the caption already has the enter
    // colour and no trace of the leave colour.
    EXPECT_GT(CountColor(image, 0xFF0000), 20);
    EXPECT_EQ(CountColor(image, 0x0000FF), 0);
    // For example 0x40 to 0x60 is a step of 32; 32 * 255 / 256 is cut to 31, which gives 0x5F.
    button->Animations()->SetTimeProg(10);
    // A = 100: each channel moves 255/256 of the way, so it stops one short of enter.
    EXPECT_EQ(At(button->PaintToImage(), 2, 2), plat::TColor(0x5F3F2F));
}

TEST_F(EarlyButtonTest, GlyphIsWrittenInFrontOfTheCaption)
{
    UsePlainLook();
    struct Case {
        CButtonIcon icon;
        QString text;
        QString drawn;
    };
    // The space after a glyph comes from the icon: the arrow and the retry sign bring one, the
    // check mark does not. The retry sign needs two UTF-16 units, hence the UCS-4 literals.
    const Case cases[] = {
        {cicArrow, QStringLiteral("Next"), QString::fromUcs4(U"\u279C Next")},
        {cicYes, QStringLiteral("OK"), QString::fromUcs4(U"\u2714OK")},
        {cicRetry, QStringLiteral("Retry"), QString::fromUcs4(U"\U0001F501 Retry")},
        {cicNone, QStringLiteral("Plain"), QStringLiteral("Plain")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drawn.toStdString());
        button->SetButtonIcon(c.icon);
        button->SetText(c.text);
        // The same button is painted twice, once with the icon set and once with the glyph typed
        // into the text. Equal images mean that the glyph takes part in the centring like any
        // other character.
        const QImage withIcon = button->PaintToImage();
        button->SetButtonIcon(cicNone);
        button->SetText(c.drawn);
        EXPECT_EQ(withIcon, button->PaintToImage()); // one text, centred as a whole
    }
    EXPECT_EQ(GlyphText(cicDownload), QString::fromUcs4(U"\u25BC "));
    EXPECT_EQ(GlyphText(cicNoAllow), QString::fromUcs4(U"\U0001F6AB"));
}

// A blue bitmap with a white bottom-left pixel (the automatic transparent colour).
QImage BlueBitmap()
{
    // RGB32 carries no alpha, so any see-through pixel in a painted button comes from the
    // transparent colour and not from the bitmap itself.
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(QColor(0, 0, 255));
    bitmap.setPixelColor(0, 7, Qt::white);
    return bitmap;
}

TEST_F(EarlyButtonTest, BitmapWithoutTextIsASquareCentredInTheButton)
{
    UsePlainLook();
    button->SetText(QString());
    button->SetButtonIcon(cicArrow); // a bitmap replaces the glyph
    button->SetBIcoBitmap(BlueBitmap());
    const QImage image = button->PaintToImage();
    // h = Round(40 / 1.2) = 33: the square (55 - 16, 20 - 16) .. (55 + 16, 20 + 16)
    EXPECT_EQ(LeftMost(image, 0xFF0000), 39);
    EXPECT_EQ(At(image, 38, 20), kLeave);
    // The right and bottom edges are exclusive: the square covers columns 39 to 70 and rows 4 to
    // 35. Each of the 8 source pixels becomes 4 x 4, so the white one lies at columns 39 to 42,
    // rows 32 to 35.
    EXPECT_EQ(At(image, 70, 35), 0xFF0000);
    EXPECT_EQ(At(image, 71, 20), kLeave);
    EXPECT_EQ(At(image, 40, 35), kLeave); // the white corner pixel is see-through
    EXPECT_EQ(At(image, 55, 3), kLeave);
    EXPECT_EQ(button->PaintToImage(), image); // painting again changes nothing
}

TEST_F(EarlyButtonTest, BlackPixelsStayWhenWhiteIsTransparent)
{
    UsePlainLook();
    button->SetText(QString());
    QImage bitmap(8, 8, QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    bitmap.setPixelColor(0, 7, Qt::white);
    button->SetBIcoBitmap(bitmap);
    // This first image is dropped and the second one is checked, so a paint that changed the
    // stored bitmap would show up below.
    button->PaintToImage();
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 55, 20), 0x000000);
    EXPECT_EQ(At(image, 40, 35), kLeave);
}

TEST_F(EarlyButtonTest, BitmapStandsLeftOfTheCaptionWhichMovesRightByHalfItsSide)
{
    UsePlainLook();
    button->resize(205, 40);
    button->TextColors()->SetLeave(0x00FFFF);
    button->SetText(QStringLiteral("Open"));
    button->SetBIcoBitmap(BlueBitmap());
    const QImage image = button->PaintToImage();
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    plat::TCanvas measure(scratch);
    // The one-pixel canvas serves only to measure. It needs the button's own font, or the extents
    // would not match the painted caption.
    measure.Font = button->Font();
    const QSize t = measure.TextExtent(QStringLiteral("Open"));
    const int h = t.height();
    // With a caption of 40 x 20 the bitmap would start at 102 - 20 - 10 - 5 = 67. The text would
    // start at 102 - 10 = 92, which is 10 to the right of its plain centred place at 82.
    EXPECT_EQ(LeftMost(image, 0xFF0000), 205 / 2 - t.width() / 2 - h / 2 - 5);
    const int textLeft = LeftMost(image, 0x00FFFF);
    EXPECT_GE(textLeft, 205 / 2 - (t.width() - h) / 2);
    // The slack of 3 pixels allows for the empty space a font leaves before its first letter and
    // for a blended edge that LeftMost skips.
    EXPECT_LE(textLeft, 205 / 2 - (t.width() - h) / 2 + 3);
}

TEST_F(EarlyButtonTest, CustomTransparentColour)
{
    UsePlainLook();
    button->SetText(QString());
    button->SetBmpTransparentColor(0xFF0000); // blue
    // With the custom colour switched on, the bottom-left pixel no longer decides what is
    // see-through: blue goes and white remains.
    button->SetBmpCustomTrColor(true);
    button->SetBIcoBitmap(BlueBitmap());
    const QImage image = button->PaintToImage();
    EXPECT_EQ(CountColor(image, 0xFF0000), 0);
    EXPECT_GT(CountColor(image, 0xFFFFFF), 0); // the white corner stays
}

TEST_F(EarlyButtonTest, FlatFaceIsThePenShiftedAndTheCaptionTakesTheFaceColour)
{
    UsePlainLook();
    button->TextColors()->SetLeave(0x0000FF);
    button->SetText(QStringLiteral("MMMM"));
    button->Font().Bold = true;
    // The face now follows the pen, which takes the form's colour, and the three button colours
    // move to the caption. Green 0xC0 is 192, so the faces have 189, 187 and 177.
    button->SetFlatButton(true);
    // The form colour 0x00C000 shifted by -3, -5 and -15 (red and blue stay at 0).
    const std::pair<CButtonState, plat::TColor> cases[] = {
        {mbsLeave, 0x00BD00}, {mbsEnter, 0x00BB00}, {mbsDown, 0x00B100}};
    for (const auto &[state, face] : cases) {
        button->SetState(state);
        const QImage image = button->PaintToImage();
        EXPECT_EQ(At(image, 2, 2), face);
        EXPECT_GT(CountColor(image, button->Colors()->ForState(state)), 10); // the caption
        // The red set through TextColors must not appear in any state, since a flat button ignores
        // it.
        EXPECT_EQ(CountColor(image, 0x0000FF), 0);
    }
    // The state is still mbsDown from the loop, so the grey comes from that face: 177 div 3 = 59 =
    // 0x3B.
    button->SetEnabled(false);
    EXPECT_EQ(At(button->PaintToImage(), 2, 2), plat::TColor(0x3B3B3B)); // (0 + 0xB1 + 0) div 3
}

TEST_F(EarlyButtonTest, GlobalApplyColorLeavesTheAlternativeColoursAlone)
{
    button->Pen()->SetEnableAlternativeColors(true);
    button->Preset()->SetKind(cbprGlobalApplyColor);
    // The colours and switches are read only after a paint, here and after each later change of
    // preset.
    button->PaintToImage();
    EXPECT_TRUE(button->Pen()->EnableAlternativeColors());
    EXPECT_EQ(button->Preset()->Color(), gspresetcolor);
    EXPECT_EQ(button->Colors()->Leave(), gspresetcolor);

    // Metro turns the switch off first, so the true expected after Win32 is a real change and not
    // the value set at the start.
    button->Preset()->SetKind(cbprMetro);
    button->PaintToImage();
    EXPECT_FALSE(button->Pen()->EnableAlternativeColors());
    button->Preset()->SetKind(cbprWin32);
    button->PaintToImage();
    EXPECT_TRUE(button->Pen()->EnableAlternativeColors());
}

TEST_F(EarlyButtonTest, PresetColourIsAlwaysApplied)
{
    button->Preset()->SetColor(0x0000FF);
    button->Preset()->SetKind(cbprFluentRound);
    // Applied once, the preset leaves its colours and its rounding of 25 on the button, while its
    // kind falls back to cbprCustom.
    button->Preset()->SetApplyOnce(true);
    button->PaintToImage();
    EXPECT_EQ(button->Colors()->Leave(), plat::TColor(0x0000FF));
    EXPECT_EQ(button->Colors()->Enter(), plat::TColor(0x2828FF));
    EXPECT_EQ(button->Colors()->Down(), plat::TColor(0x0000D7));
    EXPECT_EQ(button->RoundAmount(), 25);
    EXPECT_EQ(button->Preset()->Kind(), cbprCustom);
    // One amount added to every channel, each kept to 0..255.
    EXPECT_EQ(CButtonPresets::ChangeColorSat(0x0000FF, 40), plat::TColor(0x2828FF));
    // The shift is -24: 0x10 stops at 0, 0x20 becomes 0x08 and 0x30 becomes 0x18.
    EXPECT_EQ(CButtonPresets::ChangeColorSat(0x102030, -0x18), plat::TColor(0x000818));
}

TEST_F(EarlyButtonTest, PressShrinksByOnePixelPerStepBelowAThousandPixels)
{
    UsePlainLook();
    button->SetText(QString());
    button->resize(205, 40);
    button->Animations()->SetPressAnimation(true);
    // No delay between the steps, so the animation runs through without slowing the test.
    button->Animations()->SetPADelay(0);
    button->Animations()->SetPAShrinkAmount(3);
    button->Animation(false);
    // 205 div 500 is 0, but a step is never less than one pixel here: 3 steps of 1 give 3.
    // Animation(false) presses the button in and leaves it shrunk; Animation(true) brings it back.
    EXPECT_EQ(button->ShX(), 3);
    EXPECT_EQ(button->ShY(), 3);
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 2, 20), kFormColor); // the full shrink on each side
    EXPECT_EQ(At(image, 3, 20), kLeave);
    EXPECT_EQ(At(image, 201, 20), kLeave);
    // The face spans columns 3 to 201, because 205 - 3 = 202 is the first column of the form
    // again. Downwards it ends in row 36, as 40 - 3 = 37.
    EXPECT_EQ(At(image, 202, 20), kFormColor);
    EXPECT_EQ(At(image, 100, 36), kLeave);
    EXPECT_EQ(At(image, 100, 37), kFormColor);
    button->Animation(true);
    EXPECT_EQ(button->ShX(), 0);

    button->resize(1200, 1000);
    button->Animation(false);
    EXPECT_EQ(button->ShX(), 6); // 1200 div 500 = 2 per step
    EXPECT_EQ(button->ShY(), 6);
}

TEST_F(EarlyButtonTest, OptionObjectsRepaintTheirEarlierOwner)
{
    EXPECT_TRUE(button->Colors()->Paint());
    EXPECT_TRUE(button->Preset()->Paint());
    CButtonColors loose;
    // Paint answers whether there is a button to repaint; a colours object made without an owner
    // has none.
    EXPECT_FALSE(loose.Paint());
}

class EarlyButtonKeys : public EarlyButtonTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the button that the handlers below are attached to.
        EarlyButtonTest::SetUp();
        button->OnClick = [this](lumo::TButtonBase *) { ++clicks; };
        button->OnStateChange = [this](lumo::TButtonBase *, CButtonState state) { notified.push_back(state); };
        other = new QLineEdit(&form);
        other->move(200, 200);
        form.show();
        form.activateWindow();
        // A widget has keyboard focus only in the active window. When activation fails, the
        // assertion stops the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    int clicks = 0;
    std::vector<CButtonState> notified;
    QLineEdit *other = nullptr;
};

TEST_F(EarlyButtonKeys, EnterOnTheFocusedButtonPressesForATenthOfASecondThenClicks)
{
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // Taking the focus may itself report a state, so the list is emptied to hold only what the key
    // causes.
    notified.clear();
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::keyClick(button, Qt::Key_Return);
    // keyClick returns only after the key has been handled, so the elapsed time includes the whole
    // press.
    EXPECT_GE(elapsed.elapsed(), 100);
    EXPECT_EQ(clicks, 1);
    // Only the press is reported. The button then ends in mbsEnter, but that step back reaches no
    // OnStateChange.
    EXPECT_EQ(notified, std::vector<CButtonState>{mbsDown});
    EXPECT_EQ(button->State(), mbsEnter);
}

TEST_F(EarlyButtonKeys, EnterElsewhereDoesNotReachAnUnfocusedButton)
{
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    notified.clear();
    QTest::keyClick(other, Qt::Key_Return);
    // Keys sent to the form itself must not be passed on either: Return and Escape leave the
    // button without a click or a change of state.
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(notified.empty());
}

} // namespace
