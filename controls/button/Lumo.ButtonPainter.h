#pragma once
// Renders a whole CButton into an image: face, caption, sub-text, icon, underline,
// rounded corners and the press shrink, composed off-screen. Layout is in logical
// pixels; the image holds devicePixelRatio device pixels per logical pixel.
#include <QImage>
#include <QString>

#include "controls/button/Lumo.ButtonOptions.h"
#include "platform/Canvas.h"

namespace lumo {

class CButton;

// The glyph text of a built-in icon (trailing spaces belong to the text).
QString GlyphText(CButtonIcon icon, const QString &segoeIcon);

class CButtonPainter {
public:
    explicit CButtonPainter(CButton &button) : b(button) {}
    QImage Render(qreal devicePixelRatio);

private:
    struct Layout {
        int tx = 0, ty = 0, sx = 0, sy = 0, ix = 0, iy = 0, iw = 0, ih = 0;
    };

    void PaintFace(plat::TCanvas &c);
    void ApplyFontAutoSize(plat::TCanvas &c) const;
    void MeasureCaption(plat::TCanvas &c);
    void PlaceIcon(plat::TCanvas &c);
    void SizeIconBox();
    void LayOut();
    void DrawPictureIcon(plat::TCanvas &c);
    void DrawGlyphIcon(plat::TCanvas &c);
    void DrawTexts(plat::TCanvas &c);
    void DrawUnderLine(plat::TCanvas &c);
    void DrawRoundUnderLine(plat::TCanvas &c, int TH, plat::TColor color) const;
    void DrawRoundCorners(plat::TCanvas &c);
    QImage Compose(const QImage &face) const;

    CButton &b;
    int W = 0, H = 0, PW = 0;
    qreal ratio = 1;
    plat::TColor face = 0, caption = 0;
    QString T;
    int SP = 0, tw = 0, th = 0, stw = 0, sth = 0;
    Layout at;
};

} // namespace lumo
