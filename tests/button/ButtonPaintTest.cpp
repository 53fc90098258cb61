// Painting: pixels at the places the paint algorithm fixes.
#include <QPainter>

#include "ButtonFixture.h"
#include "controls/button/Lumo.ButtonPainter.h"

using namespace buttontest;
using namespace lumo;

namespace {

// Draws the button into an image with PaintToImage and reads pixels at points whose meaning the
// layout fixes, such as (55, 4) for the face above the caption. UsePlainColors takes accent and
// fade out of play, so a pixel can be compared with one exact colour. Solid pictures make a scaled
// icon's box easy to find by probing just inside and outside its edges. Colours hold red in the
// low byte, so Qt::red reads as 0x0000FF and Qt::blue as 0xFF0000. The glyph table is checked on
// its own, without a button.
plat::TPicture SolidPicture(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return plat::TPicture::FromImage(image);
}

class ButtonPaint : public ButtonFixture {};

} // namespace
TEST_F(ButtonPaint, ParentColorGivesTheOuterColourOutsideTheRoundedFace)
{
    UsePlainColors();
    const QImage image = button->PaintToImage();
    ASSERT_EQ(image.size(), QSize(110, 40));
    EXPECT_EQ(button->Pen()->Color(), kFormColor); // step 3 writes Pen.Color itself
    EXPECT_EQ(At(image, 0, 0), kFormColor);
    EXPECT_EQ(At(image, 109, 0), kFormColor);
    EXPECT_EQ(At(image, 55, 4), 0x402010); // face, above the caption
    EXPECT_EQ(At(image, 3, 20), 0x402010); // face at the left edge, away from the corners
}

TEST_F(ButtonPaint, FormSyncedColorFollowsTheFormUnderThePlainStyle)
{
    UsePlainColors();
    button->Pen()->SetFormSyncedColor(true);
    // This also switches ParentColor off, so the form's colour can reach the corner only through
    // FormSyncedColor.
    button->SetColor(0x123456); // own colour, not the form's
    EXPECT_EQ(At(button->PaintToImage(), 0, 0), kFormColor);
    form.setProperty("Color", 0x0000AA);
    EXPECT_EQ(At(button->PaintToImage(), 0, 0), 0x0000AA);
}

TEST_F(ButtonPaint, FaceColourFollowsTheStateWithoutFade)
{
    UsePlainColors();
    const struct {
        CButtonState state;
        plat::TColor face;
    } cases[] = {{mbsLeave, 0x402010}, {mbsEnter, 0x604030}, {mbsDown, 0x100804}};
    for (const auto &c : cases) {
        button->SetState(c.state);
        EXPECT_EQ(At(button->PaintToImage(), 55, 4), c.face) << int(c.state);
    }
}

TEST_F(ButtonPaint, NewButtonUsesAccentDerivedColours)
{
    // The expected colours chain: the accent shifted by 15 gives Leave, and the others are shifted
    // from that result, not from the accent. They are read before the first paint, so the
    // constructor must already have set them.
    const plat::TColor base = ColorShift(GetAccentColor(acAccentAdjust), 15);
    EXPECT_EQ(button->Colors()->Leave(), base);
    EXPECT_EQ(button->Colors()->Enter(), ColorShift(base, 40));
    EXPECT_EQ(button->Colors()->Down(), ColorShift(base, -40));
    EXPECT_EQ(button->Colors()->BLine(), ColorShift(base, -40));
    EXPECT_EQ(At(button->PaintToImage(), 55, 4), base);
    // Hand-set colours do not last while an accent mode is on.
    button->Colors()->SetLeave(0x010203);
    EXPECT_EQ(At(button->PaintToImage(), 55, 4), base);
}
TEST_F(ButtonPaint, ClrGrayResolvesSystemColours)
{
    EXPECT_EQ(CButton::ClrGray(plat::clBtnFace), CButton::ClrGray(plat::ColorToRGB(plat::clBtnFace)));
    // Red 1, green 2 and blue 3 all become 2.
    EXPECT_EQ(CButton::ClrGray(0x030201), 0x020202);
}

TEST_F(ButtonPaint, FlatCompleteFaceEqualsPenColourInEveryState)
{
    UsePlainColors();
    button->SetColor(0x336699); // parent colour off: Pen.Color stays what we set
    button->Pen()->SetColor(0x336699);
    button->SetFlatButton(true);
    button->SetFlatComplete(true);
    // The three state colours set by UsePlainColors differ, so one equal pixel in each state shows
    // that the complete flat look ignores them.
    for (CButtonState state : {mbsLeave, mbsEnter, mbsDown}) {
        button->SetState(state);
        EXPECT_EQ(At(button->PaintToImage(), 55, 4), 0x336699) << int(state);
    }
}

TEST_F(ButtonPaint, FlatFaceIsShiftedPenColourPerState)
{
    UsePlainColors();
    button->SetColor(0x336699);
    button->Pen()->SetColor(0x336699);
    button->SetFlatButton(true);
    const struct {
        CButtonState state;
        int shift;
    } cases[] = {{mbsLeave, -3}, {mbsEnter, -5}, {mbsDown, -15}};
    // The expected face is computed with ColorShift itself, so these rows fix the base colour and
    // the shift per state, not the arithmetic of the shift.
    for (const auto &c : cases) {
        button->SetState(c.state);
        EXPECT_EQ(At(button->PaintToImage(), 55, 4), ColorShift(0x336699, c.shift)) << int(c.state);
    }
}
TEST_F(ButtonPaint, GradientFaceRunsFromFaceColourTowardGradientColour)
{
    UsePlainColors(0x000000);
    // Underline and rounding are off so that the probes at x = 0 and x = 109 read the face itself.
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->GradientOptions()->SetEnabled(true);
    button->GradientOptions()->SetLeave(0x0000FF);
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 0, 2), 0x000000);
    const int lastRed = plat::GetRValue(At(image, 109, 2));
    EXPECT_GE(lastRed, 250);
    EXPECT_LT(plat::GetRValue(At(image, 30, 2)), plat::GetRValue(At(image, 80, 2)));
}

TEST_F(ButtonPaint, WithoutCaptionThePictureIconIsCentred)
{
    UsePlainColors();
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->SetShowCaption(false);
    button->SetBPicture(SolidPicture(10, 10, Qt::red));
    // ih = Round(40 / 1.2) = 33, iw = 33; centred: (39, 4) .. (71, 36)
    const QImage image = button->PaintToImage();
    // The box comes from (110 - 33) / 2 = 38.5, taken as 39, and (40 - 33) / 2 = 3.5, taken as 4.
    // The probes sit one pixel inside it and about two outside, so they tell the box from a
    // shifted or differently sized one.
    EXPECT_EQ(At(image, 40, 5), 0x0000FF);
    EXPECT_EQ(At(image, 70, 35), 0x0000FF);
    EXPECT_EQ(At(image, 37, 20), 0x402010);
    EXPECT_EQ(At(image, 73, 20), 0x402010);
    EXPECT_EQ(At(image, 55, 2), 0x402010);
    EXPECT_EQ(At(image, 55, 38), 0x402010);
}

TEST_F(ButtonPaint, PictureWiderThanTheButtonIsScaledToFiveSixthsOfItsWidth)
{
    UsePlainColors();
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->SetShowCaption(false);
    // Fitting by height as for the square picture would give 33 high and 33 * 400 / 50 = 264 wide,
    // far more than the button's 110, so here the width has to lead and the height follows.
    button->SetBPicture(SolidPicture(400, 50, Qt::blue));
    // iw = Round(110 / 1.2) = 92, ih = Round(50 / (400 / 92)) = 12: box (9, 14) .. (101, 26)
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 10, 20), 0xFF0000);
    EXPECT_EQ(At(image, 99, 20), 0xFF0000);
    EXPECT_EQ(At(image, 7, 20), 0x402010);
    EXPECT_EQ(At(image, 103, 20), 0x402010);
    EXPECT_EQ(At(image, 55, 12), 0x402010);
    EXPECT_EQ(At(image, 55, 28), 0x402010);
    EXPECT_EQ(At(image, 55, 15), 0xFF0000);
    EXPECT_EQ(At(image, 55, 24), 0xFF0000);
}

TEST_F(ButtonPaint, DisabledPictureIsDrawnAtReducedOpacity)
{
    // Black stays black when greyed, so the red at the centre comes from the picture alone: 255 *
    // 100 / 255 = 100, with 2 allowed for rounding.
    UsePlainColors(0x000000);
    button->SetShowCaption(false);
    button->SetBPicture(SolidPicture(10, 10, Qt::white));
    button->setEnabled(false);
    const plat::TColor c = At(button->PaintToImage(), 55, 20);
    EXPECT_NEAR(plat::GetRValue(c), 100, 2); // white at 100/255 over a black (greyed) face
}

TEST_F(ButtonPaint, GlyphWithoutCaptionIsCentredHorizontally)
{
    UsePlainColors();
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->TextColors()->SetLeave(0xFFFFFF);
    button->SetShowCaption(false);
    button->SetButtonIcon(cicUpload);
    const QImage image = button->PaintToImage();
    // Looks for the first and last column holding a pixel that is not the face colour. An
    // underline or rounded corners would count as well, which is why both are off. If left stays
    // -1, nothing was drawn and the centre would be meaningless.
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (At(image, x, y) != 0x402010) {
                if (left < 0)
                    left = x;
                right = x;
            }
    ASSERT_GE(left, 0) << "the glyph was not drawn";
    EXPECT_NEAR((left + right) / 2.0, 55, 3);
}

TEST_F(ButtonPaint, CaptionAloneStartsAtTheWallSpacing)
{
    UsePlainColors();
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->TextColors()->SetLeave(0xFFFFFF);
    button->SetText(QStringLiteral("I"));
    button->SetAllignment(plat::taLeftJustify);
    // Differs from the constructor's 10, so a caption that ignored the property would start about
    // ten pixels too far left and fail the lower bound.
    button->SetTextWallSpacing(20);
    const QImage image = button->PaintToImage();
    int left = -1;
    for (int x = 0; x < image.width() && left < 0; ++x)
        for (int y = 0; y < image.height(); ++y)
            if (At(image, x, y) != 0x402010) {
                left = x;
                break;
            }
    EXPECT_GE(left, 21); // 1 + TextWallSpacing, plus the glyph's own bearing
    EXPECT_LE(left, 24);
}

TEST_F(ButtonPaint, PressShrinkShowsTheButtonColourAroundTheImage)
{
    UsePlainColors();
    // Setting the colour also switches ParentColor off; otherwise the paint would write the form's
    // green into Pen.Color.
    button->SetColor(0x00FFFF);
    button->Pen()->SetColor(0x00FFFF);
    button->SetRoundAmount(-1);
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPADelay(0);
    button->Animations()->SetPAShrinkAmount(4);
    button->Animation(false);
    const QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 0, 20), 0x00FFFF);
    // Probed at y = 8 rather than the usual 4, because the shrunk image has moved in from the
    // edges.
    EXPECT_EQ(At(image, 55, 8), 0x402010);
}

// Switching ParentColor off keeps the colour last taken from the parent, so the
// draw-mode press shows the form's green around the shrunk image.
TEST_F(ButtonPaint, ParentColorOffKeepsTheParentsColour)
{
    UsePlainColors();
    button->SetRoundAmount(-1);
    ASSERT_TRUE(button->ParentColor());
    button->SetParentColor(false);
    EXPECT_EQ(button->Color(), kFormColor);
    button->Animations()->SetPressAnimation(true);
    button->Animations()->SetPADelay(0);
    button->Animations()->SetPAShrinkAmount(4);
    button->Animation(false);
    EXPECT_EQ(At(button->PaintToImage(), 0, 20), kFormColor);
    // Until now a kept copy and a live read of the form would both give green; only a second form
    // colour tells them apart.
    form.setProperty("Color", 0x808080);
    EXPECT_EQ(button->Color(), kFormColor) << "no longer follows the parent";
}

TEST(ButtonGlyphs, GlyphTableIsExact)
{
    // Texts are compared exactly, so the trailing space after some glyphs is part of the table.
    // The second argument of GlyphText comes back only for cicSegoeFluent; the other rows expect
    // it to be ignored.
    const struct {
        CButtonIcon icon;
        QString text;
    } cases[] = {
        {cicNone, QString()},
        {cicYes, QString::fromUtf8("\u2714")},
        {cicNo, QString::fromUtf8("\u274C")},
        {cicTrueYes, QString::fromUtf8("\u2705 ")},
        {cicNoAllow, QString::fromUtf8("\U0001F6AB")},
        {cicQuestion, QString::fromUtf8("\u2754 ")},
        {cicWarning, QString::fromUtf8("\u26A0")},
        {cicStart, QString::fromUtf8("\u27A4")},
        {cicNext, QString::fromUtf8("\u1405")},
        {cicBack, QString::fromUtf8("\u140A")},
        {cicUp, QString::fromUtf8("\u1403")},
        {cicDown, QString::fromUtf8("\u1401")},
        {cicArrow, QString::fromUtf8("\u279C")},
        {cicEnter, QString::fromUtf8("\u27A5")},
        {cicRetry, QString::fromUtf8("\U0001F501")},
        {cicDownload, QString::fromUtf8("\u25BC ")},
        {cicUpload, QString::fromUtf8("\u25B2")},
        {cicSearch, QString::fromUtf8("\U0001F50E")},
        {cicSearchL, QString::fromUtf8("\U0001F50D")},
        {cicSegoeFluent, QStringLiteral("seg")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GlyphText(c.icon, QStringLiteral("seg")), c.text) << int(c.icon);
}
TEST_F(ButtonPaint, DisabledParentDoesNotGreyTheLook)
{
    UsePlainColors(0x0000C0);
    // Qt counts a child of a disabled parent as disabled too, yet Enabled() must still report the
    // button's own setting. The face is red because greying would visibly change it, which it
    // would not do to black.
    form.setEnabled(false);
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(At(button->PaintToImage(), 55, 4), 0x0000C0);
}
TEST_F(ButtonPaint, GlyphIconTakesTheCaptionColourOfEachPaint)
{
    UsePlainColors(0x000000);
    button->SetShowCaption(false);
    button->SetButtonIcon(cicUpload);
    // The first colour returns at the end, after green, so a glyph kept from an earlier paint in
    // the wrong colour would be caught.
    for (plat::TColor color : {plat::TColor(0x0000FF), plat::TColor(0x00FF00), plat::TColor(0x0000FF)}) {
        button->TextColors()->SetLeave(color);
        const QImage image = button->PaintToImage();
        int exact = 0, foreign = 0;
        for (int y = 1; y < 34; ++y)
            for (int x = 15; x < 95; ++x) { // the glyph's area, clear of the outline and underline
                const plat::TColor pixel = At(image, x, y);
                exact += pixel == color;
                // Smoothed edges mix the caption colour with black and stay within its channels.
                // With 0x0000FF, a pixel 0x000080 gives 0 here, while 0x004000 has green left over
                // and counts as foreign.
                foreign += (pixel & ~color) != 0; // any channel the caption colour does not have
            }
        EXPECT_GT(exact, 20) << std::hex << color;
        EXPECT_EQ(foreign, 0) << std::hex << color;
    }
}

TEST_F(ButtonPaint, EmojiIconKeepsItsOwnColours)
{
    UsePlainColors(0x000000);
    button->SetShowCaption(false);
    button->SetButtonIcon(cicNoAllow);
    // White text over black gives equal channels at each blend, so strongly red pixels can only
    // come from the glyph's own colours.
    button->TextColors()->SetLeave(0xFFFFFF);
    const QImage image = button->PaintToImage();
    int coloured = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const plat::TColor p = At(image, x, y);
            coloured += plat::GetRValue(p) > 150 && plat::GetGValue(p) < 80; // the red of the no-entry sign
        }
    EXPECT_GT(coloured, 20);
}

TEST_F(ButtonPaint, IconFontGlyphDrawsThroughTheGlyphMap)
{
    UsePlainColors(0x000000);
    button->SetShowCaption(false);
    button->TextColors()->SetLeave(0xFFFFFF);
    button->SetButtonIcon(cicSegoeFluent);
    for (bool metro : {false, true}) {
        button->SetBSegoeMetro(metro);
        button->SetBSegoeIcon(QString(QChar(0xE713)));
        const QImage image = button->PaintToImage();
        int lit = 0;
        for (int y = 1; y < 34; ++y)
            for (int x = 15; x < 95; ++x)
                lit += At(image, x, y) == 0xFFFFFF;
        EXPECT_GT(lit, 20) << "metro " << metro;
    }
}

TEST_F(ButtonPaint, PictureIconLayoutForEveryPlaceAndAlignment)
{
    const int W = 200, H = 60, TWS = 10, SP = 5;
    UsePlainColors();
    button->resize(W, H);
    button->UnderLine()->SetEnable(false);
    button->SetRoundAmount(-1);
    button->SetText(QStringLiteral("Ab"));
    button->SetBPicture(SolidPicture(10, 10, Qt::blue));
    // Serves only to give the canvas something to measure on. Measuring with the button's own font
    // lets the expected places follow whatever size the text has on the machine running the test.
    QImage scratch = plat::MakeBitmap(1, 1);
    plat::TCanvas measure(scratch);
    measure.Font = button->Font();
    const int tw = measure.TextWidth(QStringLiteral("Ab")), th = measure.TextHeight(QStringLiteral("Ab"));
    const int iw = th, ih = th; // a square picture scaled to the caption height

    // Worked with tw = th = iw = ih = 20: cpLeft centred gives ix = 100 - 10 + 10 - 20 - 5 = 75,
    // so the icon ends at 95, five pixels before the caption at 100. cpTop gives iy = 30 - 10 + 10
    // - 5 - 20 = 5 and cpBottom gives 30 - 10 - 10 + 5 + 20 = 35. The extra 1 at the left and
    // right walls comes on top of TWS and SP.
    const struct {
        CPosition place;
        plat::TAlignment align;
        int ix, iy;
    } cases[] = {
        {cpLeft, plat::taLeftJustify, 1 + TWS + SP, H / 2 - th / 2},
        {cpLeft, plat::taRightJustify, W - 1 - TWS - SP - tw - iw - SP, H / 2 - th / 2},
        {cpLeft, plat::taCenter, W / 2 - tw / 2 + iw / 2 - iw - SP, H / 2 - th / 2},
        {cpRight, plat::taLeftJustify, 1 + TWS + SP + tw + SP, H / 2 - th / 2},
        {cpRight, plat::taRightJustify, W - 1 - TWS - SP - iw, H / 2 - th / 2},
        {cpRight, plat::taCenter, W / 2 - tw / 2 - iw / 2 + tw + SP, H / 2 - th / 2},
        {cpTop, plat::taLeftJustify, 1 + TWS + SP, H / 2 - th / 2 + ih / 2 - SP - ih},
        {cpTop, plat::taRightJustify, W - 1 - TWS - SP - iw, H / 2 - th / 2 + ih / 2 - SP - ih},
        {cpTop, plat::taCenter, W / 2 - iw / 2, H / 2 - th / 2 + ih / 2 - SP - ih},
        {cpBottom, plat::taCenter, W / 2 - iw / 2, H / 2 - th / 2 - ih / 2 + SP + ih},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << int(c.place) << " align " << int(c.align));
        button->SetBImageLayout(c.place);
        button->SetAllignment(c.align);
        const QImage image = button->PaintToImage();
        // Two probes lie just inside opposite corners, the others just outside the left, right and
        // top edges. The gap of SP = 5 keeps a caption beside the icon away from the side probes.
        EXPECT_EQ(At(image, c.ix + 1, c.iy + 1), 0xFF0000);
        EXPECT_EQ(At(image, c.ix + iw - 2, c.iy + ih - 2), 0xFF0000);
        EXPECT_EQ(At(image, c.ix - 2, c.iy + ih / 2), 0x402010);
        EXPECT_EQ(At(image, c.ix + iw + 1, c.iy + ih / 2), 0x402010);
        EXPECT_EQ(At(image, c.ix + iw / 2, c.iy - 2), 0x402010);
    }
}

TEST_F(ButtonPaint, SubTextTakesTheCaptionColourBeforeGreying)
{
    UsePlainColors();
    button->TextColors()->SetLeave(0x123456);
    button->SetSubTextEnabled(true);
    // The image is not needed: painting itself writes the caption colour into SubTextFont, and
    // that side effect is what gets checked.
    button->PaintToImage();
    EXPECT_EQ(button->SubTextFont().Color, 0x123456);
    button->setEnabled(false);
    button->PaintToImage();
    // Greying would make the three channels equal, so an unchanged 0x123456 shows that the
    // disabled paint does not leave its grey in the stored font.
    EXPECT_EQ(button->SubTextFont().Color, 0x123456);
}
