/*
 * Checks the colour arithmetic of ColorTools: splitting a TColor into channels and back,
 * brightness, an even shift of the channels, and dropping one colour from an image. A TColor
 * literal holds blue in its high byte and red in its low one, so 0x0000FF means red here. The
 * tests share no state and can run in any order.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "early/lib/ColorUtils.h"

using early::ColorTools;
using early::CRGB;

namespace {

TEST(ColorToolsTest, GetColorCutsEachFieldToItsLowByte)
{
    // 300 keeps 0x2C, -1 becomes 0xFF and 128 stays 0x80; red lands in the lowest byte.
    EXPECT_EQ(ColorTools::GetColor(CRGB{.R = 300, .G = -1, .B = 128}), plat::TColor(0x80FF2C));
}

TEST(ColorToolsTest, GetRGBThenGetColorGivesTheColourBack)
{
    for (plat::TColor c : {0x000000, 0x123456, 0xFFFFFF, 0x80FF2C}) {
        const auto rgb = ColorTools::GetRGB(c);
        EXPECT_EQ(ColorTools::GetColor(*rgb), c);
    }
    const auto face = ColorTools::GetRGB(plat::clBtnFace); // the system colour's current RGB
    EXPECT_EQ(ColorTools::GetColor(*face), plat::ColorToRGB(plat::clBtnFace));
    EXPECT_EQ(face->R, 0xF0);
}

TEST(ColorToolsTest, CalculateLightIsUnclamped)
{
    EXPECT_EQ(ColorTools::CalculateLight(CRGB{.R = 255, .G = 255, .B = 255}, 100), 100);
    // The channel mean 510 / 3 = 170 is scaled by 255 / 255, so an oversized channel is not cut to
    // 255 first.
    EXPECT_EQ(ColorTools::CalculateLight(CRGB{.R = 510, .G = 0, .B = 0}, 255), 170);
    EXPECT_EQ(ColorTools::CalculateLight(CRGB{.R = 128, .G = 128, .B = 128}, 100), 50);
    EXPECT_EQ(ColorTools::CalculateLight(CRGB{.R = 1, .G = 0, .B = 0}, 255), 0); // truncated
}

TEST(ColorToolsTest, ChangeColorSatShiftsEvenlyAndClamps)
{
    EXPECT_EQ(ColorTools::ChangeColorSat(0xFFFFFF, 10), 0xFFFFFF);
    EXPECT_EQ(ColorTools::ChangeColorSat(0x000000, -10), 0x000000);
    // Per channel: 0x10 - 20 stops at 0, 0x20 - 20 = 0x0C, 0x30 - 20 = 0x1C.
    EXPECT_EQ(ColorTools::ChangeColorSat(0x102030, -20), 0x000C1C);
    EXPECT_EQ(ColorTools::ChangeColorSat(plat::clBtnFace, -20), 0xDCDCDC);
}

TEST(ColorToolsTest, RemoveColorCopiesEveryOtherPixel)
{
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(QColor(255, 0, 0));
    source.setPixelColor(1, 1, QColor(0, 0, 255));
    const QImage allRed = ColorTools::RemoveColor(source, 0x0000FF);
    ASSERT_EQ(allRed.size(), source.size());
    EXPECT_EQ(qAlpha(allRed.pixel(0, 0)), 0); // left out
    EXPECT_EQ(allRed.pixelColor(1, 1), QColor(0, 0, 255));

    const QImage none = ColorTools::RemoveColor(source, 0x00FF00);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(none.pixelColor(x, y), source.pixelColor(x, y));

    QImage red(2, 2, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const QImage empty = ColorTools::RemoveColor(red, 0x0000FF);
    EXPECT_EQ(qAlpha(empty.pixel(1, 1)), 0);
    EXPECT_TRUE(ColorTools::RemoveColor(QImage(), 0).isNull());
}

} // namespace
