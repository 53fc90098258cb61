#include "early/controls/button/Lumo.ButtonPainter.h"

#include <QCache>

#include "controls/common/Lumo.ButtonPaintParts.h"
#include "early/controls/button/Lumo.Button.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"

namespace early {

namespace {

using lumo::CodePoint;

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

CButtonPainter::CButtonPainter(CButton &button) : TButtonPainter(button), b(button) {}

// The state's own caption colour, unfaded (with FlatButton the face colour of the
// state); the face faded, and greyed when disabled, flat or not.
void CButtonPainter::ChooseColors()
{
    const CButtonState from = b.FPreviousState, to = b.FState;
    caption = b.FFlatBT ? b.FColors->ForState(to) : b.FTextColors->ForState(to);
    face = b.FadeBrushColor(from, to, b.FAnimations->TimeProg(), b.FFlatBT);
    if (!b.Enabled())
        face = CButton::ClrGray(face);
}

void CButtonPainter::DrawIconAndCaption(plat::TCanvas &c)
{
    T = b.FText;
    h = 0;
    if (b.FBitmap.isNull())
        T = GlyphText(b.FCIcon) + T;
    else
        DrawBitmapIcon(c);
    if (!b.Enabled())
        caption = CButton::ClrGray(caption);
    DrawCaption(c);
}

// The bitmap in a square of the caption's height left of the centred caption. A
// failure here does not stop the paint: the caption says so.
void CButtonPainter::DrawBitmapIcon(plat::TCanvas &c)
{
    try {
        h = lumo::TextExtentOf(c, T).height();
        const int gap = b.FText.isEmpty() ? 0 : 5;
        if (h == 0)
            h = int(plat::Round(H / 1.2));
        const int tw = lumo::TextExtentOf(c, T).width();
        const plat::TRect square =
            plat::Rect(W / 2 - tw / 2 - h / 2 - gap, H / 2 - h / 2, W / 2 - tw / 2 + h / 2 - gap, H / 2 + h / 2);
        c.StretchDraw(square, TransparentBitmap(b.FBitmap, b.FCustTColor, b.FMBTColor));
    } catch (const plat::Exception &) {
        MarkIconFailed();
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
