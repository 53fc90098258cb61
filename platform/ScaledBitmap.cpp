/*
 * Creates images sized in logical units for a given display scale.
 */
#include "platform/ScaledBitmap.h"

#include <cmath>

#include "platform/Canvas.h"

namespace plat {

int DeviceExtent(int logical, qreal ratio) { return static_cast<int>(std::ceil(logical * ratio - 1e-9)); }

QImage MakeScaledBitmap(int width, int height, qreal ratio)
{
    if (ratio <= 0)
        ratio = 1;
    QImage image = MakeBitmap(DeviceExtent(width, ratio), DeviceExtent(height, ratio));
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace plat
