#include "early/controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/common/Lumo.IconShapes.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"

namespace early {

namespace {

// The shapes are the current revision's, each in the same place; only the outline
// of the discs and the triangle and the size of the "!" differ.
constexpr lumo::IconOutline kOutline{true, 1.8};

lumo::IconShape ShapeOf(LumoIconType icon) { return static_cast<lumo::IconShape>(icon); }

static_assert(lumo::IconShape(ciconStar) == lumo::IconShape::Star, "same order as the shared shapes");

} // namespace

CStandardIcon::CStandardIcon(QWidget *AOwner)
    : QWidget(AOwner), FAuthor(QStringLiteral("Lumora Software")), FSite(QStringLiteral("https://lumorasoftware.example/")),
      FVersion(QStringLiteral("1.1"))
{
    resize(60, 60);
}

void CStandardIcon::SetIcon(LumoIconType value)
{
    const bool full = lumo::UncoversDisc(ShapeOf(value)) || lumo::UncoversDisc(ShapeOf(FIcon));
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

void CStandardIcon::Invalidate()
{
    update();
    Paint();
}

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

// Draws over the current picture; with Proportional the control becomes square first.
void CStandardIcon::PaintSurface()
{
    FPaintDue = false;
    if (FProport)
        resize(std::min(width(), height()), std::min(width(), height()));
    if (FSurface.size() != size())
        FSurface = plat::MakeBitmap(width(), height());
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden())
        return;
    plat::TCanvas canvas(FSurface);
    DrawIcon(canvas, width(), height());
}

void CStandardIcon::DrawIcon(plat::TCanvas &canvas, int W, int H) const
{
    lumo::DrawIconShape(canvas, ShapeOf(FIcon), W, H, FWidth * W / 100, kOutline);
}

void CStandardIcon::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (FPaintDue || FSurface.size() != size())
            PaintSurface();
        QPainter painter(this);
        painter.drawImage(0, 0, FSurface);
    });
}

void CStandardIcon::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        plat::Guard([&] { Q_EMIT OnClick(); });
    QWidget::mouseReleaseEvent(event);
}

} // namespace early
