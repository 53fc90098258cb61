/*
 * Two hand-painted Qt widgets: one shows a picture from a collection scaled to fit, the other a
 * ring of eight fading dots. The picture view holds no image of its own; painting and geometry
 * both ask CurrentImage, so a missing or null picture simply draws nothing. Mouse events go to
 * optional callbacks inside plat::Guard. The ring turns only while its timer runs, each tick
 * advancing the step and asking for a repaint.
 */
#include "app/ViewerWidgets.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "platform/Exceptions.h"

namespace glim {

TPictureView::TPictureView(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
}

const QImage *TPictureView::CurrentImage() const
{
    if (collection_ == nullptr)
        return nullptr;
    // A non-empty name wins over index_ and is looked up again on each call.
    const int index = name_.isEmpty() ? index_ : collection_->IndexOf(name_);
    const TImageCollection::Item *item = collection_->At(index);
    return item != nullptr && !item->Image.isNull() ? &item->Image : nullptr;
}

QRect TPictureView::PictureRect() const
{
    const QImage *image = CurrentImage();
    if (image == nullptr)
        return QRect();
    // A 1920 x 1080 picture in a 400 x 400 widget becomes 400 x 225, with its top at (400 - 225) /
    // 2 = 87.
    const QSize fitted = image->size().scaled(size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

void TPictureView::paintEvent(QPaintEvent *)
{
    const QImage *image = CurrentImage();
    if (image == nullptr)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(PictureRect(), *image);
}

void TPictureView::mouseReleaseEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        // Releasing outside the widget is no click, so a press can be abandoned by dragging away.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            OnClick(this);
    });
}

void TPictureView::mouseMoveEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), event->position().toPoint().x(), event->position().toPoint().y());
    });
}

TActivityIndicator::TActivityIndicator(QWidget *parent) : QWidget(parent)
{
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 8;
        update();
    });
}

void TActivityIndicator::SetAnimate(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}

void TActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The 3 pixel margin keeps dots of radius 2.5 inside the shorter side.
    const double radius = std::min(width(), height()) / 2.0 - 3.0;
    for (int dot = 0; dot < 8; ++dot) {
        // The dot at the current step is solid; the ones behind it fade out.
        const int behind = (step_ - dot + 8) % 8;
        QColor color = color_;
        // Opacity falls from 1.0 at behind 0 to about 0.34 at behind 7, so no dot vanishes.
        color.setAlphaF(1.0 - 0.75 * behind / 8.0);
        painter.setBrush(color);
        const double angle = dot * M_PI / 4.0;
        painter.drawEllipse(centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius), 2.5, 2.5);
    }
}

} // namespace glim
