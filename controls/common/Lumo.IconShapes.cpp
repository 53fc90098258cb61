/*
 * Paints the message icons with plain canvas calls, scaled from the width and height given.
 * DrawIconShape picks the shape: four lay down a filled disc and then a white mark, the warning is
 * a triangle with a black "!", and the star is left to MakeStar. The helpers leave their pen,
 * brush and font set on the shared canvas, so the background goes first and the mark then sets its
 * own tools.
 */
#include "controls/common/Lumo.IconShapes.h"

#include <algorithm>

#include "platform/Delphi.h"

namespace lumo {

namespace {

struct DiscColors {
    plat::TColor pen;
    plat::TColor fill;
};

// Colours are in TColor order, blue-green-red: 0x240EFF is red 255, green 14, blue 36.
DiscColors DiscColorsOf(IconShape shape)
{
    switch (shape) {
    case IconShape::Checkmark: return {0x16F900, 0x00E900};
    case IconShape::Error: return {0x030085, 0x240EFF};
    default: return {0xFF1100, 0xFF3E13}; // question and information
    }
}

// The outline's pen width and how far the outline is inset from the edges.
int OutlineWidth(const IconOutline &outline, int pw) { return outline.fixedWidth ? 2 : pw; }
// A pen is centred on its path, so half its width falls outside: with pw 6 the inset is 3 and the
// stroke just reaches the edge.
int OutlineInset(const IconOutline &outline, int pw) { return outline.fixedWidth ? 0 : pw / 2; }

void DrawDisc(plat::TCanvas &canvas, IconShape shape, int W, int H, int pw, const IconOutline &outline)
{
    const int h = OutlineInset(outline, pw);
    const DiscColors colors = DiscColorsOf(shape);
    canvas.Pen = {colors.pen, OutlineWidth(outline, pw), plat::TPenStyle::psSolid};
    canvas.Brush = {colors.fill, plat::TBrushStyle::bsSolid};
    canvas.Ellipse(h, h, W - h, H - h);
}

void UseWhitePen(plat::TCanvas &canvas, int pw) { canvas.Pen = {plat::clWhite, pw, plat::TPenStyle::psSolid}; }

void DrawCheckMark(plat::TCanvas &canvas, int W, int H, int pw)
{
    UseWhitePen(canvas, pw);
    // For a 60 x 60 icon the stroke runs (12, 31), (24, 42), (44, 16).
    canvas.MoveTo(int(plat::Trunc(W / 4.9)), int(plat::Trunc(H / 1.9)));
    canvas.LineTo(int(plat::Trunc(W / 2.5)), int(plat::Trunc(H / 1.4)));
    canvas.LineTo(int(plat::Trunc(W / 1.35)), int(plat::Trunc(H / 3.6)));
}

void DrawCross(plat::TCanvas &canvas, int W, int H, int pw)
{
    UseWhitePen(canvas, pw);
    const int a = int(plat::Trunc(W / 3.0));
    const int c = int(plat::Trunc(H / 3.0));
    canvas.MoveTo(a, c);
    // Measuring the far ends back from W and H keeps the cross symmetric after truncation: W = 50
    // gives 16 and 34.
    canvas.LineTo(W - a, H - c);
    canvas.MoveTo(W - a, c);
    canvas.LineTo(a, H - c);
}

void UseGlyphFont(plat::TCanvas &canvas, plat::TColor color, int points)
{
    canvas.Font = plat::TFont();
    canvas.Font.Name = QStringLiteral("Segoe UI");
    canvas.Font.Bold = true;
    canvas.Font.Color = color;
    canvas.Font.SetSize(points);
    // The disc or triangle left a solid brush, which would fill a box behind the text.
    canvas.Brush.Style = plat::TBrushStyle::bsClear;
}

// A bold white glyph centred in the control.
void DrawCentredGlyph(plat::TCanvas &canvas, const QString &glyph, int W, int H)
{
    UseGlyphFont(canvas, plat::clWhite, int(plat::Trunc(std::min(W, H) / 1.8)));
    const QSize extent = canvas.TextExtent(glyph);
    canvas.TextOut(W / 2 - extent.width() / 2, H / 2 - extent.height() / 2, glyph);
}

void DrawWarning(plat::TCanvas &canvas, int W, int H, int pw, const IconOutline &outline)
{
    const int h = OutlineInset(outline, pw);
    canvas.Pen = {plat::clBlack, OutlineWidth(outline, pw), plat::TPenStyle::psSolid};
    canvas.Brush = {0x00F6FF, plat::TBrushStyle::bsSolid};
    canvas.Polygon({QPoint(W / 2, h), QPoint(h, H - h), QPoint(W - h, H - h)});
    UseGlyphFont(canvas, plat::clBlack, int(plat::Trunc(std::min(W, H) / outline.bangDivisor)));
    const QSize extent = canvas.TextExtent(QStringLiteral("!"));
    // The "!" is centred below the middle, where the triangle is wider: at H = 60 its centre is at
    // 35, not 30.
    canvas.TextOut(W / 2 - extent.width() / 2, int(plat::Trunc(H / 1.7)) - extent.height() / 2, QStringLiteral("!"));
}

} // namespace

void DrawIconShape(plat::TCanvas &canvas, IconShape shape, int W, int H, int pw, const IconOutline &outline)
{
    switch (shape) {
    case IconShape::Checkmark:
        DrawDisc(canvas, shape, W, H, pw, outline);
        DrawCheckMark(canvas, W, H, pw);
        break;
    case IconShape::Error:
        DrawDisc(canvas, shape, W, H, pw, outline);
        DrawCross(canvas, W, H, pw);
        break;
    case IconShape::Question:
        DrawDisc(canvas, shape, W, H, pw, outline);
        DrawCentredGlyph(canvas, QStringLiteral("?"), W, H);
        break;
    case IconShape::Information:
        DrawDisc(canvas, shape, W, H, pw, outline);
        DrawCentredGlyph(canvas, QStringLiteral("i"), W, H);
        break;
    case IconShape::Warning:
        DrawWarning(canvas, W, H, pw, outline);
        break;
    case IconShape::Star:
        MakeStar(canvas, W / 2, H / 15, int(plat::Trunc(W / 1.75)), 0x00FFFF, H / 20, 0x01BAF8);
        break;
    case IconShape::None:
        break;
    }
}

// SetShape asks this of both the old and the new shape. The four disc icons fill the same ellipse
// at a given size, so one can be painted over another; a new shape that leaves part of that
// ellipse bare must be listed here, or remains of the old icon stay visible.
bool UncoversDisc(IconShape shape)
{
    return shape == IconShape::Warning || shape == IconShape::Star || shape == IconShape::None;
}

} // namespace lumo
