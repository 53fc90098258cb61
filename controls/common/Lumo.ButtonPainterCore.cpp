/*
 * Paints a button in layers on an off-screen image, each layer covering part of the one before.
 * Render first refreshes the size, pen width and ratio that the later steps read, and the colours
 * are likewise members set by one step for the next.
 */
#include "controls/common/Lumo.ButtonPainterCore.h"

#include "controls/common/Lumo.ButtonBase.h"
#include "platform/ScaledBitmap.h"

namespace lumo {

QImage TButtonPainter::Render(qreal devicePixelRatio)
{
    W = button_.width();
    H = button_.height();
    PW = button_.FPen->Width();
    ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (W <= 0 || H <= 0)
        return {};
    // The inner scope ends the canvas before Compose reads the image.
    QImage image = plat::MakeScaledBitmap(W, H, ratio);
    {
        plat::TCanvas c(image);
        FillOuter(c);
        ChooseColors();
        FillFace(c);
        DrawIconAndCaption(c);
        DrawUnderLine(c);
        // Last, so that it also covers whatever face, icon or bar reached into the corners.
        DrawRoundCorners(c);
    }
    return Compose(image);
}

void TButtonPainter::FillFace(plat::TCanvas &c)
{
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = face;
    // The margin of PW left around the face shows the outer colour and so becomes the frame.
    c.FillRect(FaceRect());
}

void TButtonPainter::FillOuter(plat::TCanvas &c)
{
    outer = button_.FPen->OuterColor(button_.FState);
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = outer;
    c.FillRect(plat::Rect(0, 0, W, H));
    c.Font = button_.FFont;
}

void TButtonPainter::DrawUnderLine(plat::TCanvas &c)
{
    const CButtonUnderLine &line = *button_.FUnderLine;
    if (!line.Enable())
        return;
    const int TH = line.UnderLineThicknes();
    const plat::TColor color = button_.FColors->BLine();
    if (line.UnderLineRound())
        DrawRoundUnderLine(c, W, H, PW, TH, button_.FRoundAmount,
                           button_.Enabled() ? color : TButtonBase::ClrGray(color));
    else
        FillFlatUnderLine(c, W, H, PW, TH, color);
}

void TButtonPainter::DrawRoundCorners(plat::TCanvas &c)
{
    // An amount of 0 still draws one square outline; only a negative one skips the step.
    if (!button_.FTransparent || button_.FRoundAmount < 0)
        return;
    FillRoundCorners(c, W, H, button_.FRoundAmount, ratio, outer);
}

} // namespace lumo
