/*
 * Generates PNG bytes for the viewer benchmarks by drawing into a 32-bit image and encoding it in
 * memory. The random generators have fixed seeds, so one build makes the same picture for a given
 * size on each run, and timings can be compared. The last function takes finished PNG bytes and
 * changes only how they are laid out, through the test fixtures.
 */
#include "bench/viewer/BenchPictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

#include "tests/platform/PngFixtures.h"

namespace bench {

namespace {

QByteArray Encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QByteArray ScreenshotPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 80, 160));
    gradient.setColorAt(1, QColor(230, 230, 240));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    // The number of blocks follows the width: 400 at 1920, 200 at 960. Both sides must exceed 20,
    // or the bounds below are not positive.
    for (int block = 0; block < 400 * width / 1920; ++block)
        painter.fillRect(random.bounded(width - 20), random.bounded(height - 20), random.bounded(300),
                         random.bounded(60), QColor::fromRgb(random.generate()));
    painter.end();
    // From 65 percent down (row 702 of 1080), about one pixel in four becomes noise.
    for (int y = height * 65 / 100; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (random.bounded(4) == 0)
                image.setPixel(x, y, random.generate());
    return Encode(image);
}

QByteArray PhotoPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // Grain runs from -6 to 6 and is shared by the three channels, so it changes
            // brightness more than hue.
            const int grain = int(random.bounded(13)) - 6;
            const auto channel = [grain](double value) { return std::clamp(int(value) + grain, 0, 255); };
            line[x] = qRgb(channel(120 + 90 * std::sin(6 * u + 2 * v)), channel(100 + 80 * std::cos(4 * v - 3 * u)),
                           channel(90 + 70 * std::sin(9 * u * v)));
        }
    }
    return Encode(image);
}

QByteArray AsToolsWriteIt(const QByteArray &png)
{
    return pngfixture::Reshaped(png, pngfixture::CommonEncoderShapes().front());
}

} // namespace bench
