/*
 * Fits a picture into a draw area and renders it at the screen's real pixel density, so that it
 * can later be drawn without scaling again.
 */
#include "viewer/PictureScaling.h"

#include <QPainter>

namespace glim {

QSize FittedSize(QSize imageSize, QSize areaSize)
{
    return imageSize.scaled(areaSize, Qt::KeepAspectRatio);
}

TScaledPicture ScalePicture(const QImage &image, QSize size, qreal ratio)
{
    const bool alpha = image.hasAlphaChannel();
    // The buffer counts device pixels: 300x200 at ratio 1.5 needs 450x300.
    QImage scaled(size * ratio, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    scaled.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory, which would show through transparent parts.
    if (alpha)
        scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
    return TScaledPicture{.Size = size, .Ratio = ratio, .Picture = std::move(scaled)};
}

TScaledPicture ScaleForArea(const QImage &image, const TDrawArea &area)
{
    const QSize size = FittedSize(image.size(), area.Size);
    return size.isEmpty() ? TScaledPicture{} : ScalePicture(image, size, area.Ratio);
}

} // namespace glim
