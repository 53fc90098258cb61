#pragma once
// Glyph icons drawn once and kept. Colour emoji are bitmap glyphs that the text
// engine decodes and scales on every draw, far too slow for a fade's repaints;
// and the first draw of a glyph loads its font (a fontconfig match, the font
// file, the glyph's picture decoded) for every icon of the first frame.
// So drawn icons are also remembered from one run to the next, with the answers
// about the installed fonts (the installed plat::TFontAnswers), under the whole
// face, the box and the ratio.
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

#include "platform/Canvas.h"

namespace lumo {

// The image carries a margin so overhanging glyph parts are kept. A glyph whose
// pixels follow the text colour is kept as a coverage mask and tinted per draw;
// a colour emoji ignores the text colour and is kept as drawn.
struct GlyphImage {
    int size = 0; // extent and margin in logical pixels; the image at the paint's ratio
    QSize extent;
    int margin = 0;
    QImage image;
    bool tinted = false;
};

// The glyph in the font at the largest size that fits the box (FitFontToBox), in
// white, at the paint's ratio.
GlyphImage RenderedGlyph(const QString &glyph, const plat::TFont &font, int boxWidth, int boxHeight, qreal ratio);
// The key RenderedGlyph remembers that glyph image under.
QString GlyphImageKey(const QString &glyph, const plat::TFont &font, int boxWidth, int boxHeight, qreal ratio);

// The glyph image in the text colour.
QImage GlyphInColor(const GlyphImage &glyph, plat::TColor color);

// A glyph image as one line of text (pixels exact), and back: a text that is not
// one (from another version, or damaged) gives nothing.
QString GlyphImageToText(const GlyphImage &glyph);
std::optional<GlyphImage> GlyphImageFromText(const QString &text);

} // namespace lumo
