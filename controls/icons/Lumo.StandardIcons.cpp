#include "controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "controls/icons/Lumo.IconAccessible.h"
#include "platform/Exceptions.h"
#include "platform/ScaledBitmap.h"
#include "platform/StyleManager.h"

namespace lumo {

namespace {

constexpr IconOutline kOutline{false, 2.4};

IconShape ShapeOf(LumoIconType icon) { return static_cast<IconShape>(icon); }

static_assert(IconShape(ciconNone) == IconShape::None, "same order as the shared shapes");

} // namespace

CStandardIcon::CStandardIcon(QWidget *AOwner)
    : QWidget(AOwner), FAuthor(QStringLiteral("Lumora Software")), FSite(QStringLiteral("https://lumorasoftware.example/")),
      FVersion(QStringLiteral("1.1"))
{
    RegisterIconAccessible();
    resize(60, 60);
    // The control takes mouse input itself (it is not click-through).
    setMouseTracking(true);
}

CStandardIcon::~CStandardIcon() = default;

void CStandardIcon::SetIcon(LumoIconType value)
{
    const bool full = UncoversDisc(ShapeOf(value)) || UncoversDisc(ShapeOf(FIcon));
    FIcon = value;
    if (full)
        RepaintFully();
    else
        Paint();
}

void CStandardIcon::SetProport(bool value)
{
    FProport = value;
    Paint();
}

void CStandardIcon::SetWid(int value)
{
    FWidth = value;
    Paint();
}

plat::TColor CStandardIcon::Color() const
{
    if (FParentColor && parentWidget() != nullptr)
        return plat::FromQColor(parentWidget()->palette().color(QPalette::Window));
    return FColor;
}

void CStandardIcon::SetColor(plat::TColor value)
{
    FColor = value;
    FParentColor = false;
    Paint();
}

void CStandardIcon::SetParentColor(bool value)
{
    // Switched off, the icon keeps the colour it last took from its parent.
    if (FParentColor && !value)
        FColor = Color();
    FParentColor = value;
    Paint();
}

void CStandardIcon::SetParentBackground(bool value)
{
    FParentBackground = value;
    RepaintFully();
}

void CStandardIcon::Invalidate()
{
    update();
    Paint();
}

// Draws over the current picture now when the control is on screen; otherwise the
// first paint of the window does it.
void CStandardIcon::Paint()
{
    if (!isVisible()) {
        FPaintDue = true;
        return;
    }
    PaintSurface();
    update();
}

void CStandardIcon::RepaintFully()
{
    FSurface = QImage();
    Paint();
}

void CStandardIcon::SquareUp()
{
    if (!FProport)
        return;
    if (height() > width())
        resize(width(), width());
    else
        resize(height(), height());
}

// The drawn picture matches the control's size at its screen's device pixel ratio;
// moved to a screen of another ratio, it starts again at that resolution.
bool CStandardIcon::SurfaceFits() const
{
    const qreal ratio = devicePixelRatioF();
    return FSurface.devicePixelRatio() == ratio &&
           FSurface.size() == QSize(plat::DeviceExtent(width(), ratio), plat::DeviceExtent(height(), ratio));
}

void CStandardIcon::PaintSurface()
{
    FPaintDue = false;
    SquareUp();
    if (!SurfaceFits())
        FSurface = plat::MakeScaledBitmap(width(), height(), devicePixelRatioF());
    // Only an explicit hide() counts as "not visible"; a control whose window is not
    // shown yet still draws (for example when rendered into an image).
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden())
        return;
    plat::TCanvas canvas(FSurface);
    if (!FParentBackground) {
        canvas.Brush = {plat::TStyleManager::StyleColor(Color()), plat::TBrushStyle::bsSolid};
        canvas.FillRect(plat::Rect(0, 0, width(), height()));
    }
    DrawIcon(canvas, width(), height());
}

void CStandardIcon::DrawIcon(plat::TCanvas &canvas, int W, int H) const
{
    DrawIconShape(canvas, ShapeOf(FIcon), W, H, FWidth * W / 100, kOutline);
}

TPent CStandardIcon::MakePent(int X, int Y, int L) { return lumo::MakePent(X, Y, L); }

void CStandardIcon::DrawPentacle(plat::TCanvas &canvas, const TPent &P) { lumo::DrawPentacle(canvas, P); }

QPainterPath CStandardIcon::PentaclePath(const TPent &P) { return lumo::PentaclePath(P); }

void CStandardIcon::MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                             plat::TColor bordercolor)
{
    lumo::MakeStar(canvas, cX, cY, size, Colour, bordersize, bordercolor);
}

void CStandardIcon::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (FPaintDue || !SurfaceFits())
            PaintSurface();
        QPainter painter(this);
        painter.drawImage(0, 0, FSurface);
    });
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
        FPressed = event->button() == Qt::LeftButton;
        const QPoint at = event->position().toPoint();
        Q_EMIT OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    });
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(at);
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
