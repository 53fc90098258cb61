/*
 * Turns a left press followed by a release that ReleasedInside accepts into OnClick, and hands
 * both mouse events on to QWidget's own handlers.
 */
#include "early/controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>

#include "platform/Exceptions.h"

namespace early {

static_assert(lumo::IconShape(ciconStar) == lumo::IconShape::Star, "same order as the shared shapes");

CStandardIcon::CStandardIcon(QWidget *AOwner) : TStandardIconCore(AOwner, lumo::IconOutline{true, 1.8}) {}

void CStandardIcon::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton;
    // QWidget's handler ignores the event, which is what lets the parent receive it.
    QWidget::mousePressEvent(event);
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = ReleasedInside(event);
    FPressed = false;
    if (click)
        plat::Guard([&] { Q_EMIT OnClick(); });
    QWidget::mouseReleaseEvent(event);
}

} // namespace early
