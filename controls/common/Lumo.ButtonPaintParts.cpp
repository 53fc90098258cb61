#include "controls/common/Lumo.ButtonPaintParts.h"

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include "platform/Delphi.h"
#include "platform/ScaledBitmap.h"

namespace lumo {

namespace {

// The pixels the nested corner outlines cover for one size and corner amount, in
// device pixels at the ratio. The outlines are drawn without anti-aliasing, so they
// form an exact region that is worked out once and then filled on every paint.
const QRegion &CornerRegion(int width, int height, int roundAmount, qreal ratio)
{
    static QCache<QString, QRegion> cache(32);
    const QString key = QStringLiteral("%1x%2r%3@%4").arg(width).arg(height).arg(roundAmount).arg(ratio);
    if (const QRegion *hit = cache.object(key))
        return *hit;
    QImage mask = plat::MakeScaledBitmap(width, height, ratio);
    {
        plat::TCanvas c(mask);
        c.Brush.Style = plat::TBrushStyle::bsClear;
        c.Pen.Style = plat::TPenStyle::psSolid;
        c.Pen.Width = 1;
        c.Pen.Color = plat::clWhite;
        for (int i = 0; i <= roundAmount; ++i)
            c.RoundRect(0, 0, width, height, i, i);
    }
    QVector<QRect> runs;
    for (int y = 0; y < mask.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < mask.width() && qAlpha(row[x]) != 0)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    auto *region = new QRegion;
    region->setRects(runs.constData(), int(runs.size()));
    cache.insert(key, region);
    return *cache.object(key);
}

} // namespace

QString CodePoint(char32_t cp, bool trailingSpace)
{
    QString s = QString::fromUcs4(&cp, 1);
    return trailingSpace ? s + QLatin1Char(' ') : s;
}

QSize TextExtentOf(const plat::TCanvas &c, const QString &s) { return s.isEmpty() ? QSize(0, 0) : c.TextExtent(s); }

void FillRoundCorners(plat::TCanvas &c, int W, int H, int roundAmount, qreal ratio, plat::TColor color)
{
    const QRegion &corners = CornerRegion(W, H, roundAmount, ratio);
    QPainter &painter = c.Painter();
    painter.save();
    // The region is in device pixels: undo the ratio's scale while it is used.
    painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter.setClipRegion(corners);
    painter.fillRect(corners.boundingRect(), plat::ToQColor(color));
    painter.restore();
}

// The outline of the rectangle itself, not of a shape with half-open right and
// bottom edges, so the bar is its own mirror image. The stroke is filled as a
// shape, a pixel counting when its centre is inside. It is grown outward by a
// hair: where its edge falls exactly on pixel centres (odd thicknesses) the outer
// pixels are taken on every side alike. A pen of one pixel or less runs through
// the centres of the rectangle's outermost pixels instead.
void DrawRoundUnderLine(plat::TCanvas &c, int W, int H, int PW, int TH, int roundAmount, plat::TColor color)
{
    constexpr double kHair = 1.0 / 16;
    const QRectF exact(QPointF(-TH / 2, -TH), QPointF(W + TH / 2, H - PW));
    const bool thin = TH <= 1;
    const QRectF outline = thin ? exact.adjusted(0.5, 0.5, -0.5, -0.5) : exact.adjusted(-kHair, -kHair, kHair, kHair);
    QPainterPath path;
    path.addRoundedRect(outline, roundAmount / 2.0, 3 * roundAmount / 2.0, Qt::AbsoluteSize);
    QPainterPathStroker stroker;
    stroker.setWidth(thin ? 1 : TH);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainter &painter = c.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(stroker.createStroke(path), plat::ToQColor(color));
    painter.restore();
}

void FillFlatUnderLine(plat::TCanvas &c, int W, int H, int PW, int TH, plat::TColor color)
{
    const int d = static_cast<int>(plat::Trunc(H / 50.0 * TH));
    c.Brush.Style = plat::TBrushStyle::bsSolid;
    c.Brush.Color = color;
    c.FillRect(plat::Rect(PW, H - d, W - PW, H - PW));
}

} // namespace lumo
