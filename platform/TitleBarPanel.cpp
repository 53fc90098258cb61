/*
 * Builds a title strip as a child of a window and follows that window through an event filter: its
 * resize and show events set the strip's width, whose own resizeEvent then places the caption and
 * close button, and title changes refresh the caption. A left press first offers the move to the
 * window system; if that is refused, dragging_ and grabOffset_ carry the drag through the move
 * handler until release. The close button paints itself from glyph_ and hot_.
 */
#include "platform/TitleBarPanel.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "platform/Exceptions.h"
#include "platform/TitleBarAccessible.h"

namespace plat {

namespace {
constexpr int kCloseWidth = 46;     // the width of a caption button
constexpr int kCaptionIndent = 12;
// In 0x00BBGGRR order this is red E8, green 11, blue 23.
constexpr TColor kCloseHot = 0x2311E8; // close button under the pointer
} // namespace

TTitleBarCloseButton::TTitleBarCloseButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setObjectName(QStringLiteral("TitleBarClose"));
    setAccessibleName(QStringLiteral("Close"));
}

void TTitleBarCloseButton::SetGlyphColor(TColor color)
{
    glyph_ = color;
    update();
}

void TTitleBarCloseButton::paintEvent(QPaintEvent *)
{
    Guard([&] {
        QPainter painter(this);
        if (hot_)
            painter.fillRect(rect(), ToQColor(kCloseHot));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(ToQColor(hot_ ? clWhite : glyph_), 1.2));
        // QRectF keeps the true centre: a 46 x 30 button gives (23, 15), where QRect::center()
        // would give (22, 14).
        const QPointF c = QRectF(rect()).center();
        constexpr double half = 5.0;
        painter.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
        painter.drawLine(c + QPointF(half, -half), c + QPointF(-half, half));
    });
}

void TTitleBarCloseButton::enterEvent(QEnterEvent *)
{
    Guard([&] {
        hot_ = true;
        update();
    });
}

void TTitleBarCloseButton::leaveEvent(QEvent *)
{
    Guard([&] {
        hot_ = false;
        update();
    });
}

TTitleBarPanel::TTitleBarPanel(QWidget *window)
    : QWidget(window), caption_(new QLabel(this)), close_(new TTitleBarCloseButton(this))
{
    RegisterTitleBarAccessible();
    setObjectName(QStringLiteral("TitleBar"));
    setAutoFillBackground(true);
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption_->setTextFormat(Qt::PlainText); // a title is shown as written, never as markup
    // Presses on the caption text fall through to the strip, so the window can be dragged by its
    // title too.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption_->setText(window->windowTitle());
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
        // The constructor's parameter hides the window() method, hence this->.
        Guard([&] { this->window()->close(); });
    });
    window->installEventFilter(this);
    setGeometry(0, 0, window->width(), kDefaultHeight);
    SetColors(background_, foreground_);
}

void TTitleBarPanel::SetColors(TColor background, TColor foreground)
{
    background_ = background;
    foreground_ = foreground;
    // Starts from the current palette so that the other roles keep their colours.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, ToQColor(foreground));
    setPalette(palette);
    caption_->setPalette(palette);
    close_->SetGlyphColor(foreground);
}

// Keeps the strip as wide as the window and the caption equal to the window title.
bool TTitleBarPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A return in here leaves only the lambda; the base class filter below still runs.
    Guard([&] {
        if (watched != parentWidget())
            return;
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            FollowWindow();
        else if (event->type() == QEvent::WindowTitleChange)
            caption_->setText(parentWidget()->windowTitle());
    });
    return QWidget::eventFilter(watched, event);
}

void TTitleBarPanel::FollowWindow()
{
    if (parentWidget()->width() != width())
        resize(parentWidget()->width(), height());
}

void TTitleBarPanel::resizeEvent(QResizeEvent *)
{
    Guard([&] {
        close_->setGeometry(width() - kCloseWidth, 0, kCloseWidth, height());
        // In a 537 pixel wide strip the caption gets 537 - 46 - 12 = 479 pixels, ending at 491
        // where the button starts. Below 58 pixels the width is held at 0.
        caption_->setGeometry(kCaptionIndent, 0, std::max(0, width() - kCloseWidth - kCaptionIndent), height());
    });
}

void TTitleBarPanel::mousePressEvent(QMouseEvent *event)
{
    Guard([&] {
        if (event->button() != Qt::LeftButton)
            return;
        QWindow *handle = window()->windowHandle();
        // Once the window system has taken the move, dragging_ stays false and mouseMoveEvent
        // leaves the window alone.
        if (handle != nullptr && handle->startSystemMove())
            return;
        dragging_ = true;
        // Measured from the frame because move() also places the frame. A press at (500, 110) on a
        // frame at (400, 100) gives (100, 10); the pointer at (520, 120) then puts the frame at
        // (420, 110).
        grabOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    });
}

void TTitleBarPanel::mouseMoveEvent(QMouseEvent *event)
{
    Guard([&] {
        if (dragging_ && (event->buttons() & Qt::LeftButton))
            window()->move(event->globalPosition().toPoint() - grabOffset_);
    });
}

void TTitleBarPanel::mouseReleaseEvent(QMouseEvent *)
{
    Guard([&] { dragging_ = false; });
}

} // namespace plat
