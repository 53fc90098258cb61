#pragma once
// Renders a whole earlier CButton on the shared paint steps
// (controls/common/Lumo.ButtonPainterCore.h). What this revision paints its own
// way: only the face fades (the caption colour changes at once), a disabled face
// is greyed flat or not, the glyph is written in front of the caption or a bitmap
// stands beside it, and the press shrink shows the outer colour in full on each side.
#include <QImage>
#include <QString>

#include "controls/common/Lumo.ButtonPainterCore.h"
#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Canvas.h"

namespace early {

class CButton;

class CButtonPainter : public lumo::TButtonPainter {
public:
    explicit CButtonPainter(CButton &button);

private:
    void ChooseColors() override;
    void DrawIconAndCaption(plat::TCanvas &c) override;
    void DrawBitmapIcon(plat::TCanvas &c);
    void DrawCaption(plat::TCanvas &c);
    QImage Compose(const QImage &image) const override;

    CButton &b;
    int h = 0; // side of the bitmap square, 0 without a bitmap
};

} // namespace early
