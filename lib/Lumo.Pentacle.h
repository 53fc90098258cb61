#pragma once
// The five-pointed star both icon controls and the earlier edition's system
// component draw: a pentagon's corners, traced in star order, filled by winding.
#include <QPainterPath>
#include <QPoint>
#include <array>

#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

// The corners of a pentagon.
using TPent = std::array<QPoint, 5>;

// Top corner at (X, Y), side L.
TPent MakePent(int X, int Y, int L);
// Lines through the pentagon's corners in star order: P0, P2, P4, P1, P3, P0.
void DrawPentacle(plat::TCanvas &canvas, const TPent &P);
// The same trace as a closed path.
QPainterPath PentaclePath(const TPent &P);
// A filled star; with a border, the rim of the larger star is left around a smaller one.
void MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
              plat::TColor bordercolor);

} // namespace lumo
