#include "controls/common/Lumo.StandardIconCore.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/ScaledBitmap.h"

namespace lumo {

TStandardIconCore::TStandardIconCore(QWidget *AOwner, const IconOutline &outline)
    : QWidget(AOwner), FAuthor(QStringLiteral("Lumora Software")), FSite(QStringLiteral("https://lumorasoftware.example/")),
      FVersion(QStringLiteral("1.1")), FOutline(outline)
{
    resize(60, 60);
}

void TStandardIconCore::SetShape(IconShape value)
{
    const bool full = UncoversDisc(value) || UncoversDisc(FShape);
    FShape = value;
    if (full)
        RepaintFully();
    else
        Paint();
}

void TStandardIconCore::SetProport(bool value)
{
    FProport = value;
    Paint();
}

void TStandardIconCore::SetWid(int value)
{
    FWidth = value;
    Paint();
}

void TStandardIconCore::Invalidate()
{
    update();
    Paint();
}

// Draws over the current picture now when the control is on screen; otherwise the
// first paint of the window does it.
void TStandardIconCore::Paint()
{
    if (!isVisible()) {
        FPaintDue = true;
        return;
    }
    PaintSurface();
    update();
}

void TStandardIconCore::RepaintFully()
{
    FSurface = QImage();
    Paint();
}

// The drawn picture matches the control's size at its ratio; moved to a screen of
// another ratio, it starts again at that resolution.
bool TStandardIconCore::SurfaceFits() const
{
    const qreal ratio = SurfaceRatio();
    return FSurface.devicePixelRatio() == ratio &&
           FSurface.size() == QSize(plat::DeviceExtent(width(), ratio), plat::DeviceExtent(height(), ratio));
}

// With Proportional the control becomes square first.
void TStandardIconCore::PaintSurface()
{
    FPaintDue = false;
    if (FProport)
        resize(std::min(width(), height()), std::min(width(), height()));
    if (!SurfaceFits())
        FSurface = plat::MakeScaledBitmap(width(), height(), SurfaceRatio());
    // Only an explicit hide() counts as "not visible"; a control whose window is not
    // shown yet still draws (for example when rendered into an image).
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden())
        return;
    plat::TCanvas canvas(FSurface);
    PaintBackground(canvas);
    DrawIconShape(canvas, FShape, width(), height(), FWidth * width() / 100, FOutline);
}

void TStandardIconCore::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (FPaintDue || !SurfaceFits())
            PaintSurface();
        QPainter painter(this);
        painter.drawImage(0, 0, FSurface);
    });
}

void TStandardIconCore::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    FPressed = false;
}

bool TStandardIconCore::ReleasedInside(const QMouseEvent *event) const
{
    return FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
}

} // namespace lumo
