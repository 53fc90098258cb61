/*
 * Turns a button's state, options and animation progress into colours, a font size, positions and
 * finally pixels. ChooseColors settles the face and caption colours that the later steps read.
 * DrawIconAndCaption then works in a fixed order: the font is sized, the texts are measured with
 * it, the icon box is derived from those measures, positions follow from the box, and the texts
 * are drawn last. The steps hand results on through members (T, SP, the text measures and at), so
 * a step moved ahead of the one that fills its input would work with stale figures.
 */
#include "controls/button/Lumo.ButtonPainter.h"

#include <cmath>
#include <limits>

#include "controls/button/Lumo.Button.h"
#include "controls/button/Lumo.GlyphImages.h"
#include "controls/common/Lumo.ButtonPaintParts.h"
#include "lib/Lumo.Graphics.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"
#include "platform/ScaledBitmap.h"
#include "platform/StyleManager.h"

namespace lumo {

namespace {

// Round of a quotient that may have no value (division by zero): such a
// figure fails the icon block instead of giving an undefined size.
int RoundChecked(double v)
{
    // NaN and infinity fail the first test; the second stops finite values beyond int, whose cast
    // would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<int>::max())
        throw plat::Exception(QStringLiteral("Invalid floating point operation"));
    return static_cast<int>(plat::Round(v));
}

} // namespace

QString GlyphText(CButtonIcon icon, const QString &segoeIcon)
{
    switch (icon) {
    case cicSegoeFluent: return segoeIcon;
    case cicYes: return CodePoint(0x2714);
    case cicNo: return CodePoint(0x274C);
    case cicTrueYes: return CodePoint(0x2705, true);
    case cicNoAllow: return CodePoint(0x1F6AB);
    case cicQuestion: return CodePoint(0x2754, true);
    case cicWarning: return CodePoint(0x26A0);
    case cicStart: return CodePoint(0x27A4);
    case cicNext: return CodePoint(0x1405);
    case cicBack: return CodePoint(0x140A);
    case cicUp: return CodePoint(0x1403);
    case cicDown: return CodePoint(0x1401);
    case cicArrow: return CodePoint(0x279C);
    case cicEnter: return CodePoint(0x27A5);
    case cicRetry: return CodePoint(0x1F501);
    case cicDownload: return CodePoint(0x25BC, true);
    case cicUpload: return CodePoint(0x25B2);
    case cicSearch: return CodePoint(0x1F50E);
    case cicSearchL: return CodePoint(0x1F50D);
    // cicNone ends here too; DrawGlyphIcon takes the empty text as nothing to draw.
    default: return {};
    }
}

CButtonPainter::CButtonPainter(CButton &button) : TButtonPainter(button), b(button) {}

// Face and caption colours, both faded; a flat face is the outer colour shifted and
// gives the caption its colour; disabled, a flat caption takes the line colour and
// any other face is greyed.
void CButtonPainter::ChooseColors()
{
    const CButtonState from = b.FPreviousState, to = b.FState;
    const int progress = b.FAnimations->TimeProg();
    face = b.FadeBrushColor(from, to, progress, false, false);
    caption = b.FadeTextColor(from, to, progress);
    if (b.FFlatBT) {
        // The caption has to take the face colour before the next line replaces it with the outer
        // one.
        caption = face;
        face = b.FadeBrushColor(from, to, progress, true, false);
    }
    if (!b.Enabled()) {
        // MeasureCaption greys the caption of a disabled button later, so the line colour chosen
        // here is greyed as well.
        if (b.FFlatBT)
            caption = b.FTextColors->BLine();
        else
            face = CButton::ClrGray(face);
    }
}

// A gradient runs from the face colour at the left toward the state's gradient colour.
void CButtonPainter::FillFace(plat::TCanvas &c)
{
    if (!b.FGradientSet->Enabled()) {
        TButtonPainter::FillFace(c);
        return;
    }
    // Fades between the same two states as the face colour, so both ends of the gradient change
    // together.
    const plat::TColor right =
        b.FadeBrushColor(b.FPreviousState, b.FState, b.FAnimations->TimeProg(), false, true);
    GradientFillHorizontal(c, FaceRect(), face, right);
}

void CButtonPainter::DrawIconAndCaption(plat::TCanvas &c)
{
    ApplyFontAutoSize(c);
    MeasureCaption(c);
    // A failing icon must not cost the button its texts: whatever the icon block throws stops here
    // and DrawTexts still runs.
    try {
        PlaceIcon(c);
    } catch (...) {
        MarkIconFailed();
    }
    DrawTexts(c);
}

void CButtonPainter::ApplyFontAutoSize(plat::TCanvas &c) const
{
    const CButtonFontAutoSize &fit = *b.FFontAutoSize;
    if (!fit.Enabled() || b.FText.isEmpty())
        return;
    const int textWidth = c.TextWidth(b.FText);
    if (textWidth <= 0)
        return; // nothing measurable to scale by
    // With W = 101 and a text 50 wide this gives 100 / 50 * 7 = 14. The lower bound is applied
    // after the upper one, so Min wins if it exceeds Max.
    int size = static_cast<int>(plat::Trunc(double(W - 1) / textWidth * 7));
    if (fit.Max() != -1 && size > fit.Max())
        size = fit.Max();
    if (fit.Min() != -1 && size < fit.Min())
        size = fit.Min();
    c.Font.SetSize(size);
}

void CButtonPainter::MeasureCaption(plat::TCanvas &c)
{
    // A hidden caption becomes an empty T, which LayOut reads as "icon alone" and DrawTexts as
    // nothing to write.
    T = b.FEnableCaption ? b.FText : QString();
    SP = b.FEnableCaption ? 5 : 0;
    const QSize text = TextExtentOf(c, T);
    tw = text.width();
    th = text.height();
    if (b.FEnableSubText) {
        b.FSubTextFont.Color = caption; // lasting, as the sub-text keeps the colour before greying
        const QSize sub = TextExtentOf(c, b.FSubText);
        stw = sub.width();
        sth = sub.height();
    }
    c.Brush.Style = plat::TBrushStyle::bsClear;
    if (!b.Enabled())
        caption = CButton::ClrGray(caption);
}

// The guarded icon block: box size, layout, then the picture or the glyph.
void CButtonPainter::PlaceIcon(plat::TCanvas &c)
{
    // LayOut needs the final box, and also SP, which SizeIconBox clears when there is no icon.
    SizeIconBox();
    LayOut();
    if (!b.FBitmap.Empty())
        DrawPictureIcon(c);
    else
        DrawGlyphIcon(c);
}

void CButtonPainter::SizeIconBox()
{
    const bool picture = !b.FBitmap.Empty();
    // The icon is as tall as the caption; without one it takes the button's height over 1.2, so H
    // = 30 gives 25.
    at.ih = th != 0 ? th : RoundChecked(H / 1.2);
    at.iw = 0;
    if (picture) {
        const double pw = b.FBitmap.Width(), ph = b.FBitmap.Height();
        // Keeps the picture's proportions. A 64 x 16 picture beside a caption 16 high wants 64 x
        // 16; if W is 48 that is too wide, so the width becomes 48 / 1.2 = 40 and the height 16 /
        // (64 / 40) = 10.
        at.iw = RoundChecked(pw / (ph / at.ih));
        if (at.iw > W - 2 * PW) {
            at.iw = RoundChecked(W / 1.2);
            at.ih = RoundChecked(ph / (pw / at.iw));
        }
    }
    // Glyphs get a square box, as does a picture so narrow that its width rounded to 0.
    if (at.iw == 0)
        at.iw = at.ih;
    // A glyph above or below a caption grows by half: 16 becomes 24, and 15 becomes 22 as the half
    // is truncated.
    if ((b.FImageLayout == cpTop || b.FImageLayout == cpBottom) && !picture && !T.isEmpty()) {
        at.iw += at.iw / 2;
        at.ih += at.ih / 2;
    }
    // With nothing to show, neither box nor gap may push the caption off its place.
    if (b.FCIcon == cicNone && !picture) {
        at.iw = at.ih = 0;
        SP = 0;
    }
}

void CButtonPainter::LayOut()
{
    const int TWS = b.FTxtWSpace, iw = at.iw, ih = at.ih;
    switch (b.FImageLayout) {
    case cpTop:
        // For H = 60, th = 16, ih = 24, SP = 5 and no sub-text, ty = 30 - 8 + 12 = 34 and iy = 34
        // - 5 - 24 = 5: the icon spans 5 to 29 and the caption starts one gap lower.
        at.ty = H / 2 - th / 2 + ih / 2 - sth / 2;
        at.iy = at.ty - SP - ih;
        break;
    case cpBottom:
        at.ty = H / 2 - th / 2 - ih / 2 - sth / 2;
        at.iy = at.ty + SP + ih + sth;
        break;
    default:
        at.ty = H / 2 - th / 2 - sth / 2;
        at.iy = at.ty;
        break;
    }
    at.sy = at.ty + sth;
    const plat::TAlignment align = b.FAlign;
    switch (b.FImageLayout) {
    case cpLeft:
        if (align == plat::taLeftJustify) {
            at.tx = 1 + TWS + 2 * SP + iw;
            at.ix = 1 + TWS + SP;
        } else if (align == plat::taRightJustify) {
            at.tx = W - 1 - TWS - SP - tw;
            at.ix = at.tx - iw - SP;
        } else {
            // Centres icon and caption as a pair by moving the caption half an icon to the right.
            // W = 100, tw = 40, iw = 16 and SP = 5 give tx = 38 and ix = 17.
            at.tx = W / 2 - tw / 2 + iw / 2;
            at.ix = at.tx - iw - SP;
        }
        break;
    case cpRight:
        if (align == plat::taLeftJustify) {
            at.tx = 1 + TWS + SP;
            at.ix = at.tx + tw + SP;
        } else if (align == plat::taRightJustify) {
            at.tx = W - 1 - TWS - 2 * SP - tw - iw;
            at.ix = W - 1 - TWS - SP - iw;
        } else {
            at.tx = W / 2 - tw / 2 - iw / 2;
            at.ix = at.tx + tw + SP;
        }
        break;
    // Stacked, icon and caption don't compete for width, so each is aligned by itself.
    default: // cpTop, cpBottom
        if (align == plat::taLeftJustify) {
            at.tx = at.ix = 1 + TWS + SP;
        } else if (align == plat::taRightJustify) {
            at.tx = W - 1 - TWS - SP - tw;
            at.ix = W - 1 - TWS - SP - iw;
        } else {
            at.tx = W / 2 - tw / 2;
            at.ix = W / 2 - iw / 2;
        }
        break;
    }
    // The sub-text shares the caption's left or right edge; centred, it goes by the button's
    // middle, not the caption's.
    if (align == plat::taLeftJustify)
        at.sx = at.tx;
    else if (align == plat::taRightJustify)
        at.sx = at.tx + tw - stw;
    else
        at.sx = W / 2 - stw / 2;
    // Comes last because an icon alone is centred both ways, whatever layout and alignment gave
    // above.
    if (T.isEmpty()) {
        at.ix = W / 2 - iw / 2;
        at.iy = H / 2 - ih / 2;
    }
}

void CButtonPainter::DrawPictureIcon(plat::TCanvas &c)
{
    // A picture has colours of its own that the greyed caption colour cannot reach, so disabled it
    // is drawn fainter instead.
    const uint8_t opacity = b.Enabled() ? 255 : 100;
    DrawHighQuality(c, plat::Rect(at.ix, at.iy, at.ix + at.iw, at.iy + at.ih), b.FBitmap, opacity);
}

void CButtonPainter::DrawGlyphIcon(plat::TCanvas &c)
{
    const QString glyph = GlyphText(b.FCIcon, b.FSegoeIcon);
    if (glyph.isEmpty())
        return;
    const plat::TFont saved = c.Font;
    // Starts from the default font so that the caption's face and style don't carry over to the
    // glyph; the saved font goes back at the end because DrawTexts writes the caption with it.
    c.Font = plat::TFont();
    if (b.FCIcon == cicSegoeFluent) {
        const QString fluent = QStringLiteral("Segoe Fluent Icons");
        c.Font.Name = (!b.FSegoeMetro && plat::IsFontAvailable(fluent)) ? fluent : QStringLiteral("Segoe MDL2 Assets");
    }
    c.Font.Color = caption;
    const GlyphImage rendered = RenderedGlyph(glyph, c.Font, at.iw, at.ih, ratio);
    c.Font.SetSize(rendered.size);
    const QSize g = rendered.extent;
    const int x = T.isEmpty() ? W / 2 - g.width() / 2 : at.ix + (at.iw - g.width()) / 2;
    const int y = at.iy + (at.ih - g.height()) / 2;
    // The image extends beyond the glyph by its margin on each side, so it is drawn that much
    // further up and left to land the glyph itself on x, y.
    c.Draw(x - rendered.margin, y - rendered.margin, GlyphInColor(rendered, caption));
    c.Font = saved;
}

void CButtonPainter::DrawTexts(plat::TCanvas &c)
{
    c.Brush.Style = plat::TBrushStyle::bsClear;
    c.Font.Color = caption;
    if (!T.isEmpty())
        c.TextOut(at.tx, at.ty, T);
    // Follows the caption because it replaces the canvas font. Its colour was put into
    // FSubTextFont by MeasureCaption.
    if (b.FEnableSubText && !b.FSubText.isEmpty()) {
        c.Font = b.FSubTextFont;
        c.TextOut(at.sx, at.sy, b.FSubText);
    }
}

// The face image scaled into the press-shrunk rectangle on the button's colour.
QImage CButtonPainter::Compose(const QImage &face) const
{
    QImage result = plat::MakeScaledBitmap(W, H, ratio);
    plat::TCanvas c(result);
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = plat::TStyleManager::StyleColorRGB(b.Color());
    c.FillRect(plat::Rect(0, 0, W, H));
    const int shX = b.FShX, shY = b.FShY;
    // Splits the shrink over both sides: W = 100 and shX = 4 put the face between 2 and 98, and
    // the fill above shows in the border left free.
    const plat::TRect s = plat::Rect(shX / 2, shY / 2, W - static_cast<int>(plat::Round(shX / 2.0)),
                                     H - static_cast<int>(plat::Round(shY / 2.0)));
    DrawHighQuality(c, s, plat::TPicture::FromImage(face), 255);
    return result;
}

} // namespace lumo
