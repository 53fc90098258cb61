#pragma once
// TButtonPainter: the paint both CButton revisions share, over the button base.
// Written once here, in the order a paint runs:
//  1. an off-screen image of the button's size (at the device pixel ratio asked);
//  2. the state's outer colour all over it, and the caption font taken;
//  3. the face rectangle inside the frame, filled with the face colour;
//  4. the underline bar, round (greyed when disabled) or square (never greyed);
//  5. the area outside the rounded face in the outer colour.
//
// Each revision's painter derives from it and overrides what only it does:
//  - ChooseColors(): the face and caption colours of the state, faded, flat and
//    disabled as that revision does it;
//  - DrawIconAndCaption(c): its icon and caption (a glyph or picture placed on a
//    side of the caption, or a glyph written in front of it and a bitmap beside it);
//  - Compose(image): how the press shrink shows around the image;
//  - FillFace(c), optionally: the face filled its own way (a gradient).
#include <QImage>
#include <QString>

#include "controls/common/Lumo.ButtonPaintParts.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

class TButtonBase;

class TButtonPainter {
public:
    explicit TButtonPainter(TButtonBase &button) : button_(button) {}
    virtual ~TButtonPainter() = default;

    // The whole button, composed; a null image when it has no area.
    QImage Render(qreal devicePixelRatio = 1);

protected:
    plat::TRect FaceRect() const { return plat::Rect(PW, PW, W - PW, H - PW); }

    virtual void ChooseColors() = 0;
    // A solid face in the face colour.
    virtual void FillFace(plat::TCanvas &c);
    virtual void DrawIconAndCaption(plat::TCanvas &c) = 0;
    virtual QImage Compose(const QImage &image) const = 0;

    // A failed icon does not stop the paint: the caption says so.
    void MarkIconFailed() { T = CodePoint(0x1F6AB) + T; }

    int W = 0, H = 0, PW = 0;
    qreal ratio = 1;
    plat::TColor outer = 0, face = 0, caption = 0;
    QString T; // the caption as drawn

private:
    void FillOuter(plat::TCanvas &c);
    void DrawUnderLine(plat::TCanvas &c);
    // Nested outlines in the outer colour paint the area outside the rounded face.
    void DrawRoundCorners(plat::TCanvas &c);

    TButtonBase &button_;
};

} // namespace lumo
