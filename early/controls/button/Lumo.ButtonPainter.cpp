#include "early/controls/button/Lumo.ButtonPainter.h"

#include <QCache>
#include <QPainter>

#include "early/controls/button/Lumo.Button.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"

namespace early {

namespace {

QString CodePoint(char32_t cp, bool trailingSpace = false)
{
    QString s = QString::fromUcs4(&cp, 1);
    return trailingSpace ? s + QLatin1Char(' ') : s;
}

const QString kNoEntry = CodePoint(0x1F6AB);

// Extent of a text; an empty text has no extent at all.
QSize Extent(const plat::TCanvas &c, const QString &s) { return s.isEmpty() ? QSize(0, 0) : c.TextExtent(s); }

// The pixels the nested corner outlines cover for one size and corner amount.
// The outlines are drawn without anti-aliasing, so they form an exact region that
// is worked out once and then filled in the outer colour on every paint.
const QRegion &CornerRegion(int width, int height, int roundAmount)
{
    static QCache<QString, QRegion> cache(32);
    const QString key = QStringLiteral("%1x%2r%3").arg(width).arg(height).arg(roundAmount);
    if (const QRegion *hit = cache.object(key))
        return *hit;
    QImage mask = plat::MakeBitmap(width, height);
    {
        plat::TCanvas c(mask);
        c.Brush.Style = plat::TBrushStyle::bsClear;
        c.Pen.Width = 1;
        c.Pen.Color = plat::clWhite;
        for (int i = 0; i <= roundAmount; ++i)
            c.RoundRect(0, 0, width, height, i, i);
    }
    QVector<QRect> runs;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < width;) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && qAlpha(row[x]) != 0)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    auto *region = new QRegion;
    region->setRects(runs.constData(), int(runs.size()));
    cache.insert(key, region);
    return *cache.object(key);
}

// A caption drawn once: colour emoji are bitmap glyphs that the text engine decodes
// and scales on every draw, far too slow for a fade's repaints. The image carries a
// margin so overhanging glyph parts are kept.
struct CaptionImage {
    QImage image;
    QSize extent; // of the text itself
    int margin = 0;
};

CaptionImage RenderedCaption(const QString &text, const plat::TFont &font)
{
    static QCache<QString, CaptionImage> cache(64);
    const QString key = QStringLiteral("%1|%2|%3|%4%5%6%7|%8")
                            .arg(text, font.Name)
                            .arg(font.Height)
                            .arg(font.Bold)
                            .arg(font.Italic)
                            .arg(font.Underline)
                            .arg(font.StrikeOut)
                            .arg(font.Color);
    if (const CaptionImage *hit = cache.object(key))
        return *hit;
    auto *entry = new CaptionImage;
    QImage scratch = plat::MakeBitmap(1, 1);
    {
        plat::TCanvas measure(scratch);
        measure.Font = font;
        entry->extent = measure.TextExtent(text);
    }
    const QSize extent = entry->extent;
    entry->margin = extent.height() / 2 + 1;
    entry->image = plat::MakeBitmap(extent.width() + 2 * entry->margin, extent.height() + 2 * entry->margin);
    {
        plat::TCanvas canvas(entry->image);
        canvas.Font = font;
        canvas.Brush.Style = plat::TBrushStyle::bsClear;
        canvas.TextOut(entry->margin, entry->margin, text);
    }
    const CaptionImage result = *entry;
    cache.insert(key, entry);
    return result;
}

// The bitmap with the pixels of its transparent colour see-through, worked out
// once per bitmap and colour. Automatic: the colour of the bottom-left pixel.
QImage TransparentBitmap(const QImage &bitmap, bool custom, plat::TColor customColor)
{
    static QCache<QString, QImage> cache(8);
    const QString key = QStringLiteral("%1|%2|%3").arg(bitmap.cacheKey()).arg(custom).arg(customColor);
    if (const QImage *hit = cache.object(key))
        return *hit;
    auto *result = new QImage(bitmap.convertToFormat(QImage::Format_ARGB32));
    const QRgb transparent = custom ? plat::ToQColor(customColor).rgb() : result->pixel(0, result->height() - 1);
    for (int y = 0; y < result->height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(result->scanLine(y));
        for (int x = 0; x < result->width(); ++x)
            if ((row[x] | 0xFF000000u) == (transparent | 0xFF000000u))
                row[x] = 0;
    }
    const QImage copy = *result;
    cache.insert(key, result);
    return copy;
}

} // namespace

QString GlyphText(CButtonIcon icon)
{
    switch (icon) {
    case cicYes: return CodePoint(0x2714);
    case cicNo: return CodePoint(0x274C);
    case cicNoAllow: return CodePoint(0x1F6AB);
    case cicWarning: return CodePoint(0x26A0);
    case cicTrueYes: return CodePoint(0x2705, true);
    case cicQuestion: return CodePoint(0x2754, true);
    case cicStart: return CodePoint(0x27A4, true);
    case cicNext: return CodePoint(0x1405, true);
    case cicBack: return CodePoint(0x140A, true);
    case cicUp: return CodePoint(0x1403, true);
    case cicDown: return CodePoint(0x1401, true);
    case cicArrow: return CodePoint(0x279C, true);
    case cicEnter: return CodePoint(0x27A5, true);
    case cicRetry: return CodePoint(0x1F501, true);
    case cicDownload: return CodePoint(0x25BC, true);
    case cicUpload: return CodePoint(0x25B2, true);
    case cicSearch: return CodePoint(0x1F50E, true);
    case cicSearchL: return CodePoint(0x1F50D, true);
    default: return {};
    }
}

QImage CButtonPainter::Render()
{
    W = b.width();
    H = b.height();
    PW = b.FPen->Width();
    if (W <= 0 || H <= 0)
        return {}; // nothing to show
    QImage image = plat::MakeBitmap(W, H);
    {
        plat::TCanvas c(image);
        PaintFace(c);
        T = b.FText;
        h = 0;
        if (b.FBitmap.isNull())
            T = GlyphText(b.FCIcon) + T;
        else
            DrawBitmapIcon(c);
        if (!b.Enabled())
            caption = CButton::ClrGray(caption);
        DrawCaption(c);
        DrawUnderLine(c);
        DrawRoundCorners(c);
    }
    return Compose(image);
}

// Outer colour, then the face (faded, flat, greyed); the caption colour is the
// state's own, unfaded.
void CButtonPainter::PaintFace(plat::TCanvas &c)
{
    const CButtonState from = b.FPreviousState, to = b.FState;
    outer = b.FPen->OuterColor(to);
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = outer;
    c.FillRect(plat::Rect(0, 0, W, H));
    c.Font = b.FFont;
    caption = b.FTextColors->ForState(to);
    if (b.FFlatBT)
        caption = b.FColors->ForState(to);
    face = b.FadeBrushColor(from, to, b.FAnimations->TimeProg(), b.FFlatBT);
    if (!b.Enabled())
        face = CButton::ClrGray(face);
    c.Brush.Color = face;
    c.FillRect(plat::Rect(PW, PW, W - PW, H - PW));
}

// The bitmap in a square of the caption's height left of the centred caption. A
// failure here does not stop the paint: the caption says so.
void CButtonPainter::DrawBitmapIcon(plat::TCanvas &c)
{
    try {
        h = Extent(c, T).height();
        const int gap = b.FText.isEmpty() ? 0 : 5;
        if (h == 0)
            h = int(plat::Round(H / 1.2));
        const int tw = Extent(c, T).width();
        const plat::TRect square =
            plat::Rect(W / 2 - tw / 2 - h / 2 - gap, H / 2 - h / 2, W / 2 - tw / 2 + h / 2 - gap, H / 2 + h / 2);
        c.StretchDraw(square, TransparentBitmap(b.FBitmap, b.FCustTColor, b.FMBTColor));
    } catch (const plat::Exception &) {
        T = kNoEntry + T;
    }
}

void CButtonPainter::DrawCaption(plat::TCanvas &c)
{
    if (T.isEmpty())
        return;
    c.Font.Color = caption;
    const CaptionImage rendered = RenderedCaption(T, c.Font);
    const QSize text = rendered.extent;
    c.Draw(W / 2 - (text.width() - h) / 2 - rendered.margin, H / 2 - text.height() / 2 - rendered.margin,
           rendered.image);
}

void CButtonPainter::DrawUnderLine(plat::TCanvas &c)
{
    const CButtonUnderLine &line = *b.FUnderLine;
    if (!line.Enable())
        return;
    const int TH = line.UnderLineThicknes();
    const plat::TColor color = b.FColors->BLine();
    if (line.UnderLineRound()) {
        c.Pen.Style = plat::TPenStyle::psSolid;
        c.Pen.Width = TH;
        c.Pen.Color = b.Enabled() ? color : CButton::ClrGray(color);
        c.Brush.Style = plat::TBrushStyle::bsClear;
        const int ra = b.FRoundAmount;
        c.RoundRect(-TH / 2, -TH, W + TH / 2, H - PW, ra, 3 * ra);
    } else {
        const int d = static_cast<int>(plat::Trunc(H / 50.0 * TH));
        c.Brush.Style = plat::TBrushStyle::bsSolid;
        c.Brush.Color = color;
        c.FillRect(plat::Rect(PW, H - d, W - PW, H - PW));
    }
}

// Nested outlines in the outer colour paint the area outside the rounded face.
void CButtonPainter::DrawRoundCorners(plat::TCanvas &c)
{
    if (!b.FTransparent || b.FRoundAmount < 0)
        return;
    QPainter &painter = c.Painter();
    painter.save();
    painter.setClipRegion(CornerRegion(W, H, b.FRoundAmount));
    painter.fillRect(QRect(0, 0, W, H), plat::ToQColor(outer));
    painter.restore();
}

// The outer colour all round, the image copied into the press-shrunk rectangle
// (the shrink applies in full on each side).
QImage CButtonPainter::Compose(const QImage &image) const
{
    const int shX = b.FShX, shY = b.FShY;
    if (shX == 0 && shY == 0)
        return image;
    QImage result = plat::MakeBitmap(W, H);
    plat::TCanvas c(result);
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = outer;
    c.FillRect(plat::Rect(0, 0, W, H));
    c.StretchDraw(plat::Rect(shX, shY, W - shX, H - shY), image);
    return result;
}

} // namespace early
