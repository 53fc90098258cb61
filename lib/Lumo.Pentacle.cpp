/*
 * Computes a pentagon's corners in whole pixels and joins every second one into a star, as lines
 * or as a closed path. MakeStar fills that path, and with a border fills a smaller one over it.
 */
#include "lib/Lumo.Pentacle.h"

#include "platform/Delphi.h"

namespace lumo {

TPent MakePent(int X, int Y, int L)
{
    // Offsets are truncated: L = 100 gives 80, 58, 50 and 153.
    const int DX1 = int(plat::Trunc(L * 0.809));
    const int DY1 = int(plat::Trunc(L * 0.588));
    const int DX2 = L / 2;
    const int DY2 = int(plat::Trunc(L * 3.078 / 2));
    return {QPoint(X, Y), QPoint(X - DX1, Y + DY1), QPoint(X - DX2, Y + DY2), QPoint(X + DX2, Y + DY2),
            QPoint(X + DX1, Y + DY1)};
}

void DrawPentacle(plat::TCanvas &canvas, const TPent &P)
{
    canvas.MoveTo(P[0].x(), P[0].y());
    for (int corner : {2, 4, 1, 3, 0})
        canvas.LineTo(P[corner].x(), P[corner].y());
}

QPainterPath PentaclePath(const TPent &P)
{
    QPainterPath path(P[0]);
    for (int corner : {2, 4, 1, 3})
        path.lineTo(P[corner]);
    path.closeSubpath();
    return path;
}

void MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
              plat::TColor bordercolor)
{
    const plat::TPen savedPen = canvas.Pen;
    canvas.Pen.Style = plat::TPenStyle::psClear; // filled only, no outline
    canvas.Brush = {bordersize != 0 ? bordercolor : Colour, plat::TBrushStyle::bsSolid};
    // The trace crosses itself, so an odd-even fill would leave the middle pentagon empty.
    canvas.DrawPath(PentaclePath(MakePent(cX, cY, size)), Qt::WindingFill);
    if (bordersize != 0) {
        // The border is the rim of the larger star left around a smaller one.
        canvas.Brush.Color = Colour;
        // Stars are placed by their top corner, so the smaller one must move down: size 100 with
        // border 10 gives side 90, 8 lower.
        const TPent inner = MakePent(cX, cY + int(plat::Trunc(bordersize / 1.2)), size - bordersize);
        canvas.DrawPath(PentaclePath(inner), Qt::WindingFill);
    }
    canvas.Pen = savedPen;
}

} // namespace lumo
