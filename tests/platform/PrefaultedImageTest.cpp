// Pictures from prefaulted memory behave as any QImage: right size and layout,
// transparent to start, writable in place, copied on write when shared, freed.
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/PrefaultedImage.h"

namespace {

// Scans the full bytesPerLine of each row, so the padding behind the last pixel is checked too. A
// null image has no rows and would pass, which is why the caller asserts isNull() first.
bool AllBitsZero(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        if (!std::all_of(row, row + image.bytesPerLine(), [](uchar byte) { return byte == 0; }))
            return false;
    }
    return true;
}

TEST(PrefaultedImage, IsAClearPictureLaidOutAsQtLaysItOut)
{
    struct Case {
        const char *name;
        QSize size;
        QImage::Format format;
    };
    // The sizes run from 31 x 31 x 4 = 3844 bytes up to about 8 MB. The 24-bit case needs 1001 x 3
    // = 3003 bytes a row, which QImage rounds up to 3004.
    const Case cases[] = {
        {"small, from the heap", QSize(31, 31), QImage::Format_ARGB32_Premultiplied},
        {"500 x 500 symbol", QSize(500, 500), QImage::Format_ARGB32_Premultiplied},
        {"odd width, 24-bit rows padded", QSize(1001, 300), QImage::Format_RGB888},
        {"opaque picture", QSize(1920, 1080), QImage::Format_RGB32},
    };
    for (const Case &c : cases) {
        const QImage image = plat::PrefaultedImage(c.size, c.format);
        // Serves only as the reference for the row stride; QImage leaves the pixels of such a
        // picture uninitialised, so they are not compared.
        const QImage usual(c.size, c.format);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_EQ(image.size(), c.size) << c.name;
        EXPECT_EQ(image.format(), c.format) << c.name;
        EXPECT_EQ(image.bytesPerLine(), usual.bytesPerLine()) << c.name;
        EXPECT_TRUE(AllBitsZero(image)) << c.name;
    }
}

TEST(PrefaultedImage, IsDrawnOnInPlaceAndCopiedWhenShared)
{
    QImage image = plat::PrefaultedImage(QSize(600, 600), QImage::Format_ARGB32_Premultiplied);
    // constBits() does not detach, so taking the address here and again after painting cannot
    // itself cause a copy.
    const uchar *memory = image.constBits();
    {
        QPainter painter(&image);
        painter.fillRect(QRect(10, 10, 100, 100), Qt::red);
    }
    EXPECT_EQ(image.constBits(), memory); // no copy for a picture of its own
    EXPECT_EQ(image.pixel(50, 50), QColor(Qt::red).rgba());
    EXPECT_EQ(qAlpha(image.pixel(300, 300)), 0);

    const QImage shared = image;
    // A second holder now exists, so this write must detach image first.
    image.setPixel(50, 50, qRgba(0, 0, 255, 255));
    EXPECT_EQ(shared.pixel(50, 50), QColor(Qt::red).rgba()); // the other holder keeps its pixels
    EXPECT_EQ(image.pixel(50, 50), qRgba(0, 0, 255, 255));
}

TEST(PrefaultedImage, EmptyAndImpossibleSizesGiveNoPicture)
{
    EXPECT_TRUE(plat::PrefaultedImage(QSize(0, 10), QImage::Format_RGB32).isNull());
    EXPECT_TRUE(plat::PrefaultedImage(QSize(-5, 5), QImage::Format_RGB32).isNull());
    // One row would take 2^30 x 4 bytes = 4 GiB, more than the int of bytesPerLine() can express.
    EXPECT_TRUE(plat::PrefaultedImage(QSize(1 << 30, 1 << 30), QImage::Format_RGB32).isNull());
}

} // namespace
