#pragma once
// Off-screen bitmaps for a screen's device pixel ratio: sized in logical pixels,
// holding ratio times as many device pixels, so drawing on them in logical
// coordinates comes out at the screen's own resolution.
#include <QImage>

namespace plat {

// Device pixels that cover this many logical pixels at the ratio (rounded up, so a
// fractional ratio never cuts off the last logical pixel).
int DeviceExtent(int logical, qreal ratio);

// A transparent 32-bit premultiplied bitmap of width x height logical pixels at the
// ratio; at ratio 1 exactly MakeBitmap(width, height).
QImage MakeScaledBitmap(int width, int height, qreal ratio);

} // namespace plat
