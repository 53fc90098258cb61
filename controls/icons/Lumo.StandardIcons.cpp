/*
 * Adds a background, mouse signals and star-drawing forwarders to the shared icon control. Color()
 * works out the background from FParentColor, the parent's palette and FColor on each call, and
 * PaintBackground fills with it unless the parent is to show through. The mouse handlers turn Qt
 * events into signals inside plat::Guard, with FPressed linking a press to its release.
 */
#include "controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>
#include <QPaintEvent>

#include "controls/icons/Lumo.IconAccessible.h"
#include "platform/Exceptions.h"
#include "platform/StyleManager.h"

namespace lumo {

// SelectedIcon and SetIcon cast between the two enums by number, so their orders must agree. An
// entry added to just one of them before the empty icon (value 6) stops the build here.
static_assert(IconShape(ciconNone) == IconShape::None, "same order as the shared shapes");

CStandardIcon::CStandardIcon(QWidget *AOwner) : TStandardIconCore(AOwner, IconOutline{false, 2.4})
{
    RegisterIconAccessible();
    // The control takes mouse input itself (it is not click-through).
    setMouseTracking(true);
}

CStandardIcon::~CStandardIcon() = default;

plat::TColor CStandardIcon::Color() const
{
    // Read from the palette on each call rather than stored. An icon without a parent uses FColor
    // even while FParentColor is on.
    if (FParentColor && parentWidget() != nullptr)
        return plat::FromQColor(parentWidget()->palette().color(QPalette::Window));
    return FColor;
}

void CStandardIcon::SetColor(plat::TColor value)
{
    FColor = value;
    // Needed for the new colour to show, since Color() prefers the parent's while this flag is on.
    FParentColor = false;
    Paint();
}

void CStandardIcon::SetParentColor(bool value)
{
    // Switched off, the icon keeps the colour it last took from its parent.
    if (FParentColor && !value)
        FColor = Color();
    // Must follow the copy above: once the flag is off, Color() returns the old FColor instead of
    // the parent's colour.
    FParentColor = value;
    Paint();
}

void CStandardIcon::SetParentBackground(bool value)
{
    FParentBackground = value;
    RepaintFully();
}

void CStandardIcon::PaintBackground(plat::TCanvas &canvas)
{
    if (FParentBackground)
        return;
    canvas.Brush = {plat::TStyleManager::StyleColor(Color()), plat::TBrushStyle::bsSolid};
    canvas.FillRect(plat::Rect(0, 0, width(), height()));
}

// The lumo:: prefix in these forwarders selects the free function; without it the member would
// call itself endlessly.
TPent CStandardIcon::MakePent(int X, int Y, int L) { return lumo::MakePent(X, Y, L); }

void CStandardIcon::DrawPentacle(plat::TCanvas &canvas, const TPent &P) { lumo::DrawPentacle(canvas, P); }

QPainterPath CStandardIcon::PentaclePath(const TPent &P) { return lumo::PentaclePath(P); }

void CStandardIcon::MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                             plat::TColor bordercolor)
{
    lumo::MakeStar(canvas, cX, cY, size, Colour, bordersize, bordercolor);
}

void CStandardIcon::enterEvent(QEnterEvent *)
{
    plat::Guard([&] { Q_EMIT OnMouseEnter(); });
}

void CStandardIcon::leaveEvent(QEvent *)
{
    plat::Guard([&] { Q_EMIT OnMouseLeave(); });
}

void CStandardIcon::mousePressEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        // Each press overwrites the flag, so pressing another button while the left one is held
        // clears it.
        FPressed = event->button() == Qt::LeftButton;
        const QPoint at = event->position().toPoint();
        Q_EMIT OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    });
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        // Decided before FPressed is cleared. The flag is reset before either signal goes out, so
        // a handler that opens a dialog finds it already off; OnClick precedes OnMouseUp.
        const bool click = ReleasedInside(event);
        FPressed = false;
        if (click)
            Q_EMIT OnClick();
        Q_EMIT OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
    });
}

void CStandardIcon::mouseMoveEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        Q_EMIT OnMouseMove(event->modifiers(), at.x(), at.y());
    });
}

} // namespace lumo
