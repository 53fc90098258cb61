#pragma once
// Drawing helpers for the controls: smooth scaled pictures with an overall
// opacity, PNG pictures turned into 32-bit premultiplied bitmaps, the largest
// font size that fits a box, and a column-by-column horizontal gradient.
#include <QImage>
#include <QString>
#include <cstdint>

#include "platform/Canvas.h"
#include "platform/Picture.h"

namespace lumo {

// Draws picture scaled into rect (smooth, half-pixel offset) at opacity/255; an
// empty picture draws nothing. Bitmaps' pixels are taken as premultiplied.
void DrawHighQuality(plat::TCanvas &canvas, const plat::TRect &rect, const plat::TPicture &picture, uint8_t opacity);

// Converts a PNG picture to the bitmap DrawHighQuality draws from, so its first
// draw finds it done (the last two pictures are kept). Safe on any thread.
void PrepareToDraw(const plat::TPicture &picture);

// The picture as a bitmap (QImage::Format_ARGB32_Premultiplied): PNG pictures
// through PngToBitmap, everything else by plain conversion.
void GraphicToBitmap(QImage &bitmap, const plat::TPicture &picture);

// An 8-bit PNG with per-pixel alpha is premultiplied byte by byte (truncating);
// any other PNG is converted as it stands; an empty one gives a 0 x 0 bitmap.
void PngToBitmap(QImage &bitmap, const plat::TPicture &png);

// The largest font size (points) at which text fits width x height, never below 1;
// the canvas font is left at that size. Empty text returns 0 and keeps the font.
// Answers are remembered in the installed plat::TFontAnswers under FittedSizeKey.
int FitFontToBox(plat::TCanvas &canvas, const QString &text, int width, int height);
QString FittedSizeKey(const plat::TFont &font, const QString &text, int width, int height);

// Fills rect with vertical lines from left toward right (the last column stops
// one step short of right); the pen keeps the last column's colour.
void GradientFillHorizontal(plat::TCanvas &canvas, const plat::TRect &rect, plat::TColor left, plat::TColor right);

} // namespace lumo
