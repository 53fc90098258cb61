#pragma once
// Renders a whole CButton on the shared paint steps
// (controls/common/Lumo.ButtonPainterCore.h). What this revision paints its own
// way: a faded caption colour, the completely flat and the gradient face, font
// auto-size, the sub-text, and an icon (picture or glyph) placed on one side of the
// caption by layout and alignment; the press shrink shows the button's colour. Layout
// is in logical pixels; the image holds devicePixelRatio device pixels per logical pixel.
#include <QImage>
#include <QString>

#include "controls/button/Lumo.ButtonOptions.h"
#include "controls/common/Lumo.ButtonPainterCore.h"
#include "platform/Canvas.h"

namespace lumo {

class CButton;

// The glyph text of a built-in icon (trailing spaces belong to the text).
QString GlyphText(CButtonIcon icon, const QString &segoeIcon);

class CButtonPainter : public TButtonPainter {
public:
    explicit CButtonPainter(CButton &button);

private:
    struct Layout {
        int tx = 0, ty = 0, sx = 0, sy = 0, ix = 0, iy = 0, iw = 0, ih = 0;
    };

    void ChooseColors() override;
    void FillFace(plat::TCanvas &c) override;
    void DrawIconAndCaption(plat::TCanvas &c) override;
    void ApplyFontAutoSize(plat::TCanvas &c) const;
    void MeasureCaption(plat::TCanvas &c);
    void PlaceIcon(plat::TCanvas &c);
    void SizeIconBox();
    void LayOut();
    void DrawPictureIcon(plat::TCanvas &c);
    void DrawGlyphIcon(plat::TCanvas &c);
    void DrawTexts(plat::TCanvas &c);
    QImage Compose(const QImage &face) const override;

    CButton &b;
    int SP = 0, tw = 0, th = 0, stw = 0, sth = 0;
    Layout at;
};

} // namespace lumo
