/*
 * Implements the viewer's small widgets on top of Qt's event handlers. Mouse and key events become
 * calls to the owner's optional handlers, run inside plat::Guard. The picture view looks its item
 * up afresh at each paint and keeps one scaled copy, which is replaced when the source, the size
 * or the pixel ratio no longer matches. The symbol label draws its picture at the first show, and
 * the activity indicator's timer follows its visibility.
 */
#include "viewer/ViewerWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

#include "platform/Exceptions.h"
#include "viewer/PictureViewAccessible.h"

namespace glim {

TPictureView::TPictureView(QWidget *parent) : QWidget(parent)
{
    RegisterPictureViewAccessible();
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
}

const QImage *TPictureView::CurrentImage() const
{
    if (collection_ == nullptr)
        return nullptr;
    const int index = name_.isEmpty() ? index_ : collection_->IndexOf(name_);
    const TImageCollection::Item *item = collection_->At(index);
    // The pointer leads to the collection's own image, not to a copy. An item whose image is still
    // null counts as no picture.
    return item != nullptr && !item->Image.isNull() ? &item->Image : nullptr;
}

QRect TPictureView::PictureRect() const
{
    const QImage *image = CurrentImage();
    if (image == nullptr)
        return QRect();
    const QSize fitted = FittedSize(image->size(), size());
    // Half of the spare room goes to each side: a fitted size of 400 x 300 in a 600 x 300 view
    // lands at x 100, y 0.
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

TDrawArea TPictureView::DrawArea() const
{
    return TDrawArea{.Size = size(), .Ratio = devicePixelRatioF()};
}

void TPictureView::AdoptScaled(const QImage &source, TScaledPicture scaled)
{
    if (source.isNull() || scaled.Picture.isNull())
        return;
    // QImage copies that share their pixels share this key, so Scaled recognises the picture even
    // when the collection holds such a copy of source.
    scaledKey_ = source.cacheKey();
    scaled_ = std::move(scaled);
}

const QImage &TPictureView::Scaled(const QImage &image, QSize size)
{
    const qreal ratio = devicePixelRatioF();
    // The ratio is compared as well because moving to another screen can change it while the size
    // stays the same.
    if (scaledKey_ != image.cacheKey() || scaled_.Size != size || scaled_.Ratio != ratio) {
        scaled_ = ScalePicture(image, size, ratio);
        scaledKey_ = image.cacheKey();
    }
    return scaled_.Picture;
}

void TPictureView::paintEvent(QPaintEvent *)
{
    const QImage *image = CurrentImage();
    if (image == nullptr) {
        // Having no picture also frees the scaled copy; a later picture is then scaled anew unless
        // AdoptScaled brings one.
        scaledKey_ = 0;
        scaled_ = {};
        return;
    }
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.drawImage(target.topLeft(), Scaled(*image, target.size()));
}

void TPictureView::mouseReleaseEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        // The release still arrives here when the pointer was dragged out during the press, so the
        // position decides whether it was a click.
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

namespace {

// Gives every entry of a list the same height.
class TFixedRowDelegate : public QStyledItemDelegate {
public:
    // The list becomes the delegate's parent and deletes it, as a Qt view does not own its
    // delegate. The cast is there because a QObject parent cannot be const.
    TFixedRowDelegate(const TListBox *list) : QStyledItemDelegate(const_cast<TListBox *>(list)), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A height of 0, the starting value, keeps the height Qt works out from the style and
        // font.
        if (list_->ItemHeight() > 0)
            size.setHeight(list_->ItemHeight());
        return size;
    }

private:
    const TListBox *list_;
};

} // namespace

TListBox::TListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new TFixedRowDelegate(this));
}

void TListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    doItemsLayout();
}

int TListBox::ItemIndex() const
{
    const QListWidgetItem *item = currentItem();
    // Clearing the selection leaves the current item in place, so being current is not enough:
    // after SetItemIndex(-1) the result has to be -1.
    return item != nullptr && item->isSelected() ? row(item) : -1;
}

void TListBox::SetItemIndex(int row)
{
    if (row < 0 || row >= count()) {
        clearSelection();
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

void TListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept(); // the context menu opens on its own event; the selection stays
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && OnDblClick)
        plat::Guard([this] { OnDblClick(this); });
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Both Enter keys are reported as character 13 and end here; passed on, they could also make
    // the base class emit its activation signal.
    if (enter && OnKeyPress) {
        plat::Guard([this] { OnKeyPress(this, QChar(13)); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TListBox::keyReleaseEvent(QKeyEvent *event)
{
    QListWidget::keyReleaseEvent(event);
    // A held key produces repeated releases as well; only the real one is reported.
    if (!event->isAutoRepeat() && OnKeyUp)
        plat::Guard([&] { OnKeyUp(this, event->key(), event->modifiers()); });
}

TActivityIndicator::TActivityIndicator(QWidget *parent) : QWidget(parent)
{
    // Eight steps of 80 ms make one turn in 640 ms.
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        step_ = (step_ + 1) % 8;
        update();
    });
}

void TActivityIndicator::SetAnimate(bool on)
{
    animate_ = on;
    UpdateTimer();
}

void TActivityIndicator::UpdateTimer()
{
    // isVisible is also false while a parent is hidden, so the show and hide events have to come
    // back here to restart or stop the timer.
    if (animate_ && isVisible())
        timer_.start();
    else
        timer_.stop();
}

void TActivityIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UpdateTimer();
}

void TActivityIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    UpdateTimer();
}

void TActivityIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // The 3 units kept free at the edge hold the dots' own radius of 2.5.
    const double radius = std::min(width(), height()) / 2.0 - 3.0;
    for (int dot = 0; dot < 8; ++dot) {
        // The dot at the current step is solid; the ones behind it fade out.
        const int behind = (step_ - dot + 8) % 8;
        QColor color = color_;
        // With step_ at 2, dot 2 has an alpha of 1, dot 1 about 0.91 and dot 3, seven steps
        // behind, about 0.34.
        color.setAlphaF(1.0 - 0.75 * behind / 8.0);
        painter.setBrush(color);
        const double angle = dot * M_PI / 4.0;
        painter.drawEllipse(centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius), 2.5, 2.5);
    }
}

TSymbolLabel::TSymbolLabel(QWidget *parent, QImage (*draw)(int side)) : QLabel(parent), draw_(draw)
{
    setAlignment(Qt::AlignCenter);
}

void TSymbolLabel::showEvent(QShowEvent *event)
{
    if (pixmap().isNull()) {
        // Drawn at the size it fills (the square fitting the box), on the screen's pixels.
        const qreal ratio = devicePixelRatioF();
        // A 31 x 32 label at ratio 2 gets a 62-pixel picture, which the ratio set below shows
        // across 31 units.
        QPixmap symbol = QPixmap::fromImage(draw_(qRound(std::min(width(), height()) * ratio)));
        symbol.setDevicePixelRatio(ratio);
        setPixmap(symbol);
    }
    QLabel::showEvent(event);
}

} // namespace glim
