#pragma once
// CStandardIcon: one of six message icons (check mark, error, question,
// information, warning, star) drawn with vector shapes at any size. Line thickness
// is a percentage of the control's width. The control and the shapes are shared
// with the earlier revision (controls/common); this one adds the empty icon, its
// outline (PenWidth wide, inset by half the pen), the background colour, the
// screen's device pixel ratio and the mouse events.
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "controls/common/Lumo.IconShapes.h"
#include "controls/common/Lumo.StandardIconCore.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

enum LumoIconType : uint8_t {
    ciconCheckmark, ciconError, ciconQuestion, ciconInformation, ciconWarning, ciconStar, ciconNone
};

class CStandardIcon : public TStandardIconCore {
    Q_OBJECT
public:
    explicit CStandardIcon(QWidget *AOwner = nullptr);
    ~CStandardIcon() override;

    LumoIconType SelectedIcon() const { return static_cast<LumoIconType>(Shape()); }
    void SetIcon(LumoIconType value) { SetShape(static_cast<IconShape>(value)); }

    // Background colour; with ParentColor on it is the parent's window colour.
    plat::TColor Color() const;
    void SetColor(plat::TColor value); // also switches ParentColor off
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    // On: the parent shows through around the shape. Off: the control fills itself with Color.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);

    static TPent MakePent(int X, int Y, int L);
    // Lines through the pentagon's corners in star order: P0, P2, P4, P1, P3, P0.
    static void DrawPentacle(plat::TCanvas &canvas, const TPent &P);
    // The same trace as a closed path.
    static QPainterPath PentaclePath(const TPent &P);
    static void MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                         plat::TColor bordercolor);

Q_SIGNALS:
    void OnMouseEnter();
    void OnMouseLeave();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers shift, int X, int Y);

protected:
    // The picture is at the screen's device pixel ratio.
    qreal SurfaceRatio() const override { return devicePixelRatioF(); }
    void PaintBackground(plat::TCanvas &canvas) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    plat::TColor FColor = plat::clBtnFace;
    bool FParentColor = true;
    bool FParentBackground = true;
};

} // namespace lumo
