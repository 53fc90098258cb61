#pragma once
// Renders a whole earlier CButton: face, caption with its glyph or a bitmap beside
// it, underline, rounded corners and the press shrink, composed off-screen.
#include <QImage>
#include <QString>

#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Canvas.h"

namespace early {

class CButton;

class CButtonPainter {
public:
    explicit CButtonPainter(CButton &button) : b(button) {}
    QImage Render();

private:
    void PaintFace(plat::TCanvas &c);
    void DrawBitmapIcon(plat::TCanvas &c);
    void DrawCaption(plat::TCanvas &c);
    void DrawUnderLine(plat::TCanvas &c);
    void DrawRoundCorners(plat::TCanvas &c);
    QImage Compose(const QImage &face) const;

    CButton &b;
    int W = 0, H = 0, PW = 0;
    plat::TColor outer = 0, face = 0, caption = 0;
    QString T;
    int h = 0; // side of the bitmap square, 0 without a bitmap
};

} // namespace early
