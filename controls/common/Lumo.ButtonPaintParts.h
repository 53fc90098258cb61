#pragma once
// Drawing steps both button painters share: glyph texts, text extents, the
// rounded corners in the outer colour and the two forms of the underline bar. The
// shared painter (Lumo.ButtonPainterCore.h) runs them; each revision's painter lays
// out its face, icon and caption itself (they differ).
// Coordinates are logical pixels; a ratio above 1 means a high-resolution image.
#include <QRegion>
#include <QSize>
#include <QString>

#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

// One code point as text, with a trailing space when asked.
QString CodePoint(char32_t cp, bool trailingSpace = false);

// Extent of a text; an empty text has no extent at all.
QSize TextExtentOf(const plat::TCanvas &c, const QString &s);

// Fills the area outside a W x H face rounded by roundAmount in the colour: the
// pixels nested corner outlines cover (worked out once per size, amount and ratio).
void FillRoundCorners(plat::TCanvas &c, int W, int H, int roundAmount, qreal ratio, plat::TColor color);

// The round bar: the outline, of pen width TH, of the rectangle
// (-TH/2, -TH, W + TH/2, H - PW) with corners roundAmount wide and three times as
// high; only its bottom edge and lower corners fall inside the image.
void DrawRoundUnderLine(plat::TCanvas &c, int W, int H, int PW, int TH, int roundAmount, plat::TColor color);

// The square bar of thickness TH (in fiftieths of the height) along the bottom,
// inside the frame of width PW.
void FillFlatUnderLine(plat::TCanvas &c, int W, int H, int PW, int TH, plat::TColor color);

} // namespace lumo
