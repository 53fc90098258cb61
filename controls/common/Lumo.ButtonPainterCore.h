#pragma once
// TButtonPainter: the paint both CButton revisions share, over either revision's
// button. Written once here, in the order a paint runs:
//  1. an off-screen image of the button's size (at the device pixel ratio asked);
//  2. the state's outer colour all over it, and the caption font taken;
//  3. the face rectangle inside the frame, filled with the face colour;
//  4. the underline bar, round (greyed when disabled) or square (never greyed);
//  5. the area outside the rounded face in the outer colour.
//
// Each revision's painter derives from it (TButtonPainter<CButton, itself>) and
// supplies what only it does:
//  - ChooseColors(): the face and caption colours of the state, faded, flat and
//    disabled as that revision does it;
//  - DrawIconAndCaption(c): its icon and caption (a glyph or picture placed on a
//    side of the caption, or a glyph written in front of it and a bitmap beside it);
//  - Compose(image): how the press shrink shows around the image.
// It may also hide FillFace(c) to fill the face its own way (a gradient).
#include <QImage>
#include <QString>

#include "controls/common/Lumo.ButtonCommonOptions.h"
#include "controls/common/Lumo.ButtonPaintParts.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/ScaledBitmap.h"

namespace lumo {

template <class Button, class Painter>
class TButtonPainter {
public:
    explicit TButtonPainter(Button &button) : b(button) {}

    // The whole button, composed; a null image when it has no area.
    QImage Render(qreal devicePixelRatio = 1)
    {
        W = b.width();
        H = b.height();
        PW = b.FPen->Width();
        ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
        if (W <= 0 || H <= 0)
            return {};
        QImage image = plat::MakeScaledBitmap(W, H, ratio);
        {
            plat::TCanvas c(image);
            FillOuter(c);
            Self().ChooseColors();
            Self().FillFace(c);
            Self().DrawIconAndCaption(c);
            DrawUnderLine(c);
            DrawRoundCorners(c);
        }
        return Self().Compose(image);
    }

protected:
    plat::TRect FaceRect() const { return plat::Rect(PW, PW, W - PW, H - PW); }

    void FillFace(plat::TCanvas &c)
    {
        c.Brush.Style = plat::TBrushStyle::bsSolid;
        c.Brush.Color = face;
        c.FillRect(FaceRect());
    }

    // A failed icon does not stop the paint: the caption says so.
    void MarkIconFailed() { T = CodePoint(0x1F6AB) + T; }

    Button &b;
    int W = 0, H = 0, PW = 0;
    qreal ratio = 1;
    plat::TColor outer = 0, face = 0, caption = 0;
    QString T; // the caption as drawn

private:
    Painter &Self() { return static_cast<Painter &>(*this); }

    void FillOuter(plat::TCanvas &c)
    {
        outer = b.FPen->OuterColor(b.FState);
        c.Brush.Style = plat::TBrushStyle::bsSolid;
        c.Brush.Color = outer;
        c.FillRect(plat::Rect(0, 0, W, H));
        c.Font = b.FFont;
    }

    void DrawUnderLine(plat::TCanvas &c)
    {
        const CButtonUnderLine &line = *b.FUnderLine;
        if (!line.Enable())
            return;
        const int TH = line.UnderLineThicknes();
        const plat::TColor color = b.FColors->BLine();
        if (line.UnderLineRound())
            DrawRoundUnderLine(c, W, H, PW, TH, b.FRoundAmount, b.Enabled() ? color : Button::ClrGray(color));
        else
            FillFlatUnderLine(c, W, H, PW, TH, color);
    }

    // Nested outlines in the outer colour paint the area outside the rounded face.
    void DrawRoundCorners(plat::TCanvas &c)
    {
        if (!b.FTransparent || b.FRoundAmount < 0)
            return;
        FillRoundCorners(c, W, H, b.FRoundAmount, ratio, outer);
    }
};

} // namespace lumo
