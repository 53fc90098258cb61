#include "controls/button/Lumo.ButtonPainter.h"

#include <QCache>
#include <QPainterPath>
#include <QPainterPathStroker>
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

const QChar kNoEntry[] = {QChar(0xD83D), QChar(0xDEAB)}; // U+1F6AB

// Round of a quotient that may have no value (division by zero): such a
// figure fails the icon block instead of giving an undefined size.
int RoundChecked(double v)
{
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
    default: return {};
    }
}

QImage CButtonPainter::Render(qreal devicePixelRatio)
{
    W = b.width();
    H = b.height();
    PW = b.FPen->Width();
    ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (W <= 0 || H <= 0)
        return {}; // nothing to show
    QImage image = plat::MakeScaledBitmap(W, H, ratio);
    {
        plat::TCanvas c(image);
        PaintFace(c);
        MeasureCaption(c);
        try {
            PlaceIcon(c);
        } catch (...) {
            // A failed icon does not stop the paint: the caption says so.
            T = QString(kNoEntry, 2) + T;
        }
        DrawTexts(c);
        DrawUnderLine(c);
        DrawRoundCorners(c);
    }
    return Compose(image);
}

// Outer colour, face colour (faded, flat, greyed, gradient) and caption colour.
void CButtonPainter::PaintFace(plat::TCanvas &c)
{
    const CButtonState from = b.FPreviousState, to = b.FState;
    const int progress = b.FAnimations->TimeProg();
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = b.FPen->OuterColor(to);
    c.FillRect(plat::Rect(0, 0, W, H));
    c.Font = b.FFont;
    face = b.FadeBrushColor(from, to, progress, false, false);
    caption = b.FadeTextColor(from, to, progress);
    if (b.FFlatBT) {
        caption = face;
        face = b.FadeBrushColor(from, to, progress, true, false);
    }
    const plat::TRect r = plat::Rect(PW, PW, W - PW, H - PW);
    if (!b.Enabled()) {
        if (b.FFlatBT)
            caption = b.FTextColors->BLine();
        else
            face = CButton::ClrGray(face);
    }
    if (b.FGradientSet->Enabled()) {
        const plat::TColor right = b.FadeBrushColor(from, to, progress, false, true);
        GradientFillHorizontal(c, r, face, right);
    } else {
        c.Brush.Color = face;
        c.FillRect(r);
    }
    ApplyFontAutoSize(c);
}

void CButtonPainter::ApplyFontAutoSize(plat::TCanvas &c) const
{
    const CButtonFontAutoSize &fit = *b.FFontAutoSize;
    if (!fit.Enabled() || b.FText.isEmpty())
        return;
    const int textWidth = c.TextWidth(b.FText);
    if (textWidth <= 0)
        return; // nothing measurable to scale by
    int size = static_cast<int>(plat::Trunc(double(W - 1) / textWidth * 7));
    if (fit.Max() != -1 && size > fit.Max())
        size = fit.Max();
    if (fit.Min() != -1 && size < fit.Min())
        size = fit.Min();
    c.Font.SetSize(size);
}

void CButtonPainter::MeasureCaption(plat::TCanvas &c)
{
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
    at.ih = th != 0 ? th : RoundChecked(H / 1.2);
    at.iw = 0;
    if (picture) {
        const double pw = b.FBitmap.Width(), ph = b.FBitmap.Height();
        at.iw = RoundChecked(pw / (ph / at.ih));
        if (at.iw > W - 2 * PW) {
            at.iw = RoundChecked(W / 1.2);
            at.ih = RoundChecked(ph / (pw / at.iw));
        }
    }
    if (at.iw == 0)
        at.iw = at.ih;
    if ((b.FImageLayout == cpTop || b.FImageLayout == cpBottom) && !picture && !T.isEmpty()) {
        at.iw += at.iw / 2;
        at.ih += at.ih / 2;
    }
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
    if (align == plat::taLeftJustify)
        at.sx = at.tx;
    else if (align == plat::taRightJustify)
        at.sx = at.tx + tw - stw;
    else
        at.sx = W / 2 - stw / 2;
    if (T.isEmpty()) {
        at.ix = W / 2 - iw / 2;
        at.iy = H / 2 - ih / 2;
    }
}

void CButtonPainter::DrawPictureIcon(plat::TCanvas &c)
{
    const uint8_t opacity = b.Enabled() ? 255 : 100;
    DrawHighQuality(c, plat::Rect(at.ix, at.iy, at.ix + at.iw, at.iy + at.ih), b.FBitmap, opacity);
}

void CButtonPainter::DrawGlyphIcon(plat::TCanvas &c)
{
    const QString glyph = GlyphText(b.FCIcon, b.FSegoeIcon);
    if (glyph.isEmpty())
        return;
    const plat::TFont saved = c.Font;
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
    c.Draw(x - rendered.margin, y - rendered.margin, GlyphInColor(rendered, caption));
    c.Font = saved;
}

void CButtonPainter::DrawTexts(plat::TCanvas &c)
{
    c.Brush.Style = plat::TBrushStyle::bsClear;
    c.Font.Color = caption;
    if (!T.isEmpty())
        c.TextOut(at.tx, at.ty, T);
    if (b.FEnableSubText && !b.FSubText.isEmpty()) {
        c.Font = b.FSubTextFont;
        c.TextOut(at.sx, at.sy, b.FSubText);
    }
}

void CButtonPainter::DrawUnderLine(plat::TCanvas &c)
{
    const CButtonUnderLine &line = *b.FUnderLine;
    if (!line.Enable())
        return;
    const int TH = line.UnderLineThicknes();
    const plat::TColor color = b.FColors->BLine();
    if (line.UnderLineRound()) {
        DrawRoundUnderLine(c, TH, b.Enabled() ? color : CButton::ClrGray(color));
    } else {
        FillFlatUnderLine(c, W, H, PW, TH, color);
    }
}

// The outline of the rectangle (-TH/2, -TH, W + TH/2, H - PW) itself, not of a
// shape with half-open right and bottom edges, so the bar is its own mirror image.
// The stroke is filled as a shape, a pixel counting when its centre is inside. It
// is grown outward by a hair: where its edge falls exactly on pixel centres (odd
// thicknesses) the outer pixels are taken on every side alike. A pen of one pixel
// or less runs through the centres of the rectangle's outermost pixels instead.
void CButtonPainter::DrawRoundUnderLine(plat::TCanvas &c, int TH, plat::TColor color) const
{
    constexpr double kHair = 1.0 / 16;
    const QRectF exact(QPointF(-TH / 2, -TH), QPointF(W + TH / 2, H - PW));
    const bool thin = TH <= 1;
    const QRectF outline = thin ? exact.adjusted(0.5, 0.5, -0.5, -0.5) : exact.adjusted(-kHair, -kHair, kHair, kHair);
    const int ra = b.FRoundAmount;
    QPainterPath path;
    path.addRoundedRect(outline, ra / 2.0, 3 * ra / 2.0, Qt::AbsoluteSize);
    QPainterPathStroker stroker;
    stroker.setWidth(thin ? 1 : TH);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainter &painter = c.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(stroker.createStroke(path), plat::ToQColor(color));
    painter.restore();
}

// Nested outlines in the outer colour paint the area outside the rounded face.
void CButtonPainter::DrawRoundCorners(plat::TCanvas &c)
{
    if (!b.FTransparent || b.FRoundAmount < 0)
        return;
    FillRoundCorners(c, W, H, b.FRoundAmount, ratio, b.FPen->OuterColor(b.FState));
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
    const plat::TRect s = plat::Rect(shX / 2, shY / 2, W - static_cast<int>(plat::Round(shX / 2.0)),
                                     H - static_cast<int>(plat::Round(shY / 2.0)));
    DrawHighQuality(c, s, plat::TPicture::FromImage(face), 255);
    return result;
}

} // namespace lumo
