#pragma once
// The picture as a view draws it: scaled to fit its area (aspect ratio kept) with a
// smooth transform. Works on any thread, so the loader's worker can scale a new
// picture before the hand-over and the user-interface thread only copies it.
#include <QImage>
#include <QSize>

namespace glim {

struct TScaledPicture {
    QSize Size;      // in device-independent pixels
    qreal Ratio = 0; // the device pixel ratio it was made for
    QImage Picture;
};

// Where a picture of imageSize lands inside an area of areaSize: as large as fits,
// aspect ratio kept.
QSize FittedSize(QSize imageSize, QSize areaSize);
// The picture drawn at size (device-independent pixels) for the ratio; opaque
// pictures stay without alpha.
TScaledPicture ScalePicture(const QImage &image, QSize size, qreal ratio);

} // namespace glim
