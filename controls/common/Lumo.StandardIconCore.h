#pragma once
// TStandardIconCore: what both revisions of CStandardIcon share as a control. It
// keeps the picture it has drawn: property changes paint over it at once, as a
// canvas would, and only the changes that uncover parts of the old shape (to or
// from the warning, the star or no icon) start from an empty picture again. Each
// revision adds its icon enumeration, its outline (IconOutline), the resolution of
// its picture, an optional background and its mouse events.
#include <QImage>
#include <QString>
#include <QWidget>

#include "controls/common/Lumo.IconShapes.h"
#include "platform/Canvas.h"

namespace lumo {

class TStandardIconCore : public QWidget {
    Q_OBJECT
public:
    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    bool Proportional() const { return FProport; }
    void SetProport(bool value);
    int PenWidth() const { return FWidth; }
    void SetWid(int value);

    // Paints at once (over the current picture).
    void Invalidate();
    void Paint();
    // The control's picture as last painted (transparent where nothing is drawn).
    const QImage &Surface() const { return FSurface; }

Q_SIGNALS:
    void OnClick();

protected:
    TStandardIconCore(QWidget *AOwner, const IconOutline &outline);

    IconShape Shape() const { return FShape; }
    void SetShape(IconShape value);
    void RepaintFully();
    // The picture is at this device pixel ratio.
    virtual qreal SurfaceRatio() const { return 1; }
    // Called before the icon is drawn over the picture.
    virtual void PaintBackground(plat::TCanvas &) {}

    void paintEvent(QPaintEvent *event) override;
    // The second press of a double click is a press that sets up no click.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // A left press and release inside the control.
    bool FPressed = false;
    bool ReleasedInside(const QMouseEvent *event) const;

private:
    bool SurfaceFits() const;
    void PaintSurface();

    QString FAuthor;
    QString FSite;
    QString FVersion;
    IconOutline FOutline;
    IconShape FShape = IconShape::Checkmark;
    bool FProport = true;
    int FWidth = 10;
    QImage FSurface;       // the control's drawn picture
    bool FPaintDue = true; // a paint was asked for while the control was not on screen
};

} // namespace lumo
