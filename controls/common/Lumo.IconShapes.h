#pragma once
// The shapes of the standard message icons, shared by both revisions of
// CStandardIcon. Both draw the same six shapes at the same coordinates; what the
// earlier revision does differently is its IconOutline: the disc and the warning
// triangle outlined 2 pixels wide from edge to edge and a larger "!". The current
// revision outlines them PenWidth percent wide, inset by half the pen, and adds an
// empty icon. Each control keeps its own surface, properties and input.
#include <QPainterPath>
#include <QPoint>
#include <array>
#include <cstdint>

#include "lib/Lumo.Pentacle.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

// In the order of both revisions' icon enumerations (the earlier one ends at Star).
enum class IconShape : uint8_t { Checkmark, Error, Question, Information, Warning, Star, None };

struct IconOutline {
    bool fixedWidth;      // discs and the triangle outlined 2 pixels wide, not inset
    double bangDivisor;   // the warning's "!" is min(W, H) / bangDivisor points
};

// Draws one icon into a W x H canvas over what is there; pw is the check mark's
// and the cross's pen width.
void DrawIconShape(plat::TCanvas &canvas, IconShape shape, int W, int H, int pw, const IconOutline &outline);

// Icons whose shape does not cover what a disc covered.
bool UncoversDisc(IconShape shape);

} // namespace lumo
