#pragma once
// The picture as a view draws it: scaled to fit its area (aspect ratio kept) with a
// smooth transform. Works on any thread, so the loader's worker can scale a new
// picture before the hand-over and the user-interface thread only copies it.
#include <QImage>
#include <QSize>

namespace glim {

// Where a view draws: its size and device pixel ratio, taken on the user-interface
// thread and carried as a value to where the scaling is done.
struct TDrawArea {
    QSize Size;
    qreal Ratio = 1;
};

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
// The picture scaled to fit the area; empty when it has no room.
TScaledPicture ScaleForArea(const QImage &image, const TDrawArea &area);

} // namespace glim
