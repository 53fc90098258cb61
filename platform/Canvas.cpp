#include "platform/Canvas.h"

#include <QFontMetrics>
#include <QHash>

namespace plat {

QImage MakeBitmap(int width, int height)
{
    QImage image(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

namespace {
void PrepareHints(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
}

// A one-pixel pen on a device with more than one device pixel per logical pixel:
// a cosmetic pen would draw a hairline there, so the pen is one logical pixel wide
// and runs along the pixel centres, covering whole logical pixels as at ratio 1.
bool ScaledThinPen(const QPainter &p, const TPen &pen)
{
    return pen.Width <= 1 && p.device() != nullptr && p.device()->devicePixelRatioF() > 1;
}

const QPointF kPixelCentre(0.5, 0.5);
} // namespace

TCanvas::TCanvas(QImage &image) : ownPainter_(std::in_place, &image), painter_(&*ownPainter_), image_(&image)
{
    PrepareHints(*painter_);
}

TCanvas::TCanvas(QPaintDevice *device) : ownPainter_(std::in_place, device), painter_(&*ownPainter_)
{
    if (device->devType() == QInternal::Image)
        image_ = static_cast<QImage *>(device);
    PrepareHints(*painter_);
}

TCanvas::TCanvas(QPainter &painter) : painter_(&painter)
{
    if (painter.device() && painter.device()->devType() == QInternal::Image)
        image_ = static_cast<QImage *>(painter.device());
    PrepareHints(*painter_);
}

TCanvas::~TCanvas() = default;

void TCanvas::ApplyPen()
{
    if (Pen.Style == TPenStyle::psClear) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    QPen pen(ToQColor(Pen.Color));
    if (ScaledThinPen(*painter_, Pen)) {
        pen.setWidthF(1.0);
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else if (Pen.Width <= 1) {
        pen.setWidth(0); // cosmetic one-pixel pen
    } else {
        pen.setWidth(Pen.Width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_->setPen(pen);
}

void TCanvas::ApplyBrush()
{
    if (Brush.Style == TBrushStyle::bsClear)
        painter_->setBrush(Qt::NoBrush);
    else
        painter_->setBrush(ToQColor(Brush.Color));
}

// The outline of a half-open box: a one-pixel pen runs along the outermost pixels
// inside the box; a wider pen is centred on that line.
QRectF TCanvas::OutlineRect(int x1, int y1, int x2, int y2) const
{
    const QRectF outline(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    return ScaledThinPen(*painter_, Pen) ? outline.translated(kPixelCentre) : outline;
}

void TCanvas::MoveTo(int x, int y) { penPos_ = QPoint(x, y); }

void TCanvas::LineTo(int x, int y)
{
    const QPoint end(x, y);
    if (Pen.Style != TPenStyle::psClear && end != penPos_) {
        ApplyPen();
        if (Pen.Width <= 1) {
            // GDI leaves out the end pixel: stop one step short along the major axis.
            const QPoint d = end - penPos_;
            const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
            const QPointF last = QPointF(penPos_) + QPointF(d) * (double(steps - 1) / steps);
            const QPointF shift = ScaledThinPen(*painter_, Pen) ? kPixelCentre : QPointF();
            painter_->drawLine(QPointF(penPos_) + shift, QPointF(std::round(last.x()), std::round(last.y())) + shift);
        } else {
            painter_->drawLine(penPos_, end);
        }
    }
    penPos_ = end;
}

void TCanvas::FillRect(const TRect &r)
{
    if (r.Width() <= 0 || r.Height() <= 0 || Brush.Style == TBrushStyle::bsClear)
        return;
    painter_->fillRect(r.ToQRect(), ToQColor(Brush.Color));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    if (Brush.Style != TBrushStyle::bsClear)
        painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(Brush.Color));
    if (Pen.Style == TPenStyle::psClear)
        return;
    ApplyPen();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(OutlineRect(x1, y1, x2, y2));
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    ApplyPen();
    ApplyBrush();
    painter_->drawRoundedRect(OutlineRect(x1, y1, x2, y2), w / 2.0, h / 2.0, Qt::AbsoluteSize);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    ApplyPen();
    ApplyBrush();
    painter_->drawEllipse(OutlineRect(x1, y1, x2, y2));
}

void TCanvas::Polygon(const QVector<QPoint> &points, Qt::FillRule rule)
{
    ApplyPen();
    ApplyBrush();
    painter_->drawPolygon(points.constData(), int(points.size()), rule);
}

void TCanvas::DrawPath(const QPainterPath &path, Qt::FillRule rule)
{
    QPainterPath filled = path;
    filled.setFillRule(rule);
    ApplyPen();
    ApplyBrush();
    painter_->drawPath(filled);
}

QSize TCanvas::TextExtent(const QString &text) const
{
    // Each measure shapes the text again, and for a colour emoji Qt decodes its
    // bitmap to learn the advance; a button measures its caption on every paint.
    // The extent depends only on the font (its colour aside) and the text.
    constexpr qsizetype kMostKept = 512;
    thread_local QHash<QString, QSize> known;
    const QString key = QStringLiteral("%1|%2|").arg(Font.FaceKey()).arg(Font.Height) + text;
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const QString shown = Font.DrawText(text);
    const QFontMetrics metrics(Font.ToQFont(shown));
    const QSize extent(metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent());
    if (known.size() >= kMostKept)
        known.clear(); // texts beyond captions and symbols start over rather than grow the table
    known.insert(key, extent);
    return extent;
}

void TCanvas::TextOut(int x, int y, const QString &text)
{
    const QString shown = Font.DrawText(text);
    const QFont font = Font.ToQFont(shown);
    const QFontMetrics metrics(font);
    if (Brush.Style != TBrushStyle::bsClear)
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent()),
                           ToQColor(Brush.Color));
    painter_->setFont(font);
    painter_->setPen(ToQColor(Font.Color));
    painter_->drawText(QPoint(x, y + metrics.ascent()), shown);
    penPos_ = QPoint(x + metrics.horizontalAdvance(shown), y);
}

TColor TCanvas::Pixel(int x, int y) const
{
    if (image_ == nullptr || !image_->valid(x, y))
        return clBlack;
    return FromQColor(image_->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    painter_->fillRect(QRect(x, y, 1, 1), ToQColor(color));
}

void TCanvas::Draw(int x, int y, const QImage &image) { painter_->drawImage(QPoint(x, y), image); }

void TCanvas::StretchDraw(const TRect &r, const QImage &image, bool smooth)
{
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter_->drawImage(r.ToQRect(), image);
    painter_->restore();
}

} // namespace plat
