#pragma once
// CStandardIcon: one of six message icons (check mark, error, question,
// information, warning, star) drawn with vector shapes at any size. Line thickness
// is a percentage of the control's width. The shapes are shared with the earlier
// revision (controls/common/Lumo.IconShapes.h); this one adds the empty icon, the
// background colour, the device pixel ratio and the mouse events.
//
// The control keeps what it has drawn: property changes paint over the current
// picture at once, as a canvas would, and only the changes that uncover parts of
// the old shape (to or from the warning, the star or no icon) start from an empty
// picture again.
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "controls/common/Lumo.IconShapes.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"

namespace lumo {

enum LumoIconType : uint8_t {
    ciconCheckmark, ciconError, ciconQuestion, ciconInformation, ciconWarning, ciconStar, ciconNone
};

class CStandardIcon : public QWidget {
    Q_OBJECT
public:
    explicit CStandardIcon(QWidget *AOwner = nullptr);
    ~CStandardIcon() override;

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    LumoIconType SelectedIcon() const { return FIcon; }
    void SetIcon(LumoIconType value);
    bool Proportional() const { return FProport; }
    void SetProport(bool value);
    int PenWidth() const { return FWidth; }
    void SetWid(int value);

    // Background colour; with ParentColor on it is the parent's window colour.
    plat::TColor Color() const;
    void SetColor(plat::TColor value); // also switches ParentColor off
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    // On: the parent shows through around the shape. Off: the control fills itself with Color.
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value);

    // Paints at once (over the current picture).
    void Invalidate();
    void Paint();

    static TPent MakePent(int X, int Y, int L);
    // Lines through the pentagon's corners in star order: P0, P2, P4, P1, P3, P0.
    static void DrawPentacle(plat::TCanvas &canvas, const TPent &P);
    // The same trace as a closed path.
    static QPainterPath PentaclePath(const TPent &P);
    static void MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                         plat::TColor bordercolor);

Q_SIGNALS:
    void OnClick();
    void OnMouseEnter();
    void OnMouseLeave();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int X, int Y);
    void OnMouseMove(Qt::KeyboardModifiers shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void RepaintFully();
    bool SurfaceFits() const;
    void PaintSurface();
    void SquareUp();
    void DrawIcon(plat::TCanvas &canvas, int W, int H) const;

    QString FAuthor;
    QString FSite;
    QString FVersion;
    LumoIconType FIcon = ciconCheckmark;
    bool FProport = true;
    int FWidth = 10;
    plat::TColor FColor = plat::clBtnFace;
    bool FParentColor = true;
    bool FParentBackground = true;
    QImage FSurface;        // the control's drawn picture, at the screen's device pixel ratio
    bool FPaintDue = true;  // a paint was asked for while the control was not on screen
    bool FPressed = false;
};

} // namespace lumo
