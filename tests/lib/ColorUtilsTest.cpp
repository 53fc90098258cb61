/*
 * Checks the colour arithmetic with tables of inputs and expected results: splitting into
 * channels, lightness, shifting and the choice of text colour. Colours hold red in the lowest
 * byte, and system colours must be resolved to real channels before any arithmetic.
 */
#include <climits>
#include <gtest/gtest.h>

#include "lib/Lumo.ColorUtils.h"

using namespace lumo;
using plat::TColor;

namespace {

TEST(ColorUtils, GetRgbSplitsChannelsAndResolvesSystemColours)
{
    struct Case {
        TColor colour;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0x123456, 0x56, 0x34, 0x12},
        {plat::clBtnFace, 0xF0, 0xF0, 0xF0},
        {plat::clBtnShadow, 0xA0, 0xA0, 0xA0},
    };
    for (const Case &c : cases) {
        // Starts from 1, a value no case expects, so a channel left unwritten is noticed.
        uint8_t r = 1, g = 1, b = 1;
        GetRGB(c.colour, r, g, b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
}

// The result is the channel sum times the scale over 765, cut off: 0xA6A6A6 gives 49800 / 765 =
// 65.1, so 65, while 0xA5A6A6 gives 64.97, so 64.
TEST(ColorUtils, LuminanceIsTheTruncatedScaledMean)
{
    struct Case {
        TColor colour;
        int scale, expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 100, 100}, {0x000000, 100, 0},   {0x808080, 100, 50},  {0xA6A6A6, 100, 65},
        {0xA5A6A6, 100, 64}, {0x0000FF, 255, 85},  {0x020100, 255, 1},   {0x010100, 255, 0},
        {plat::clBtnFace, 255, 240},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorLuminance(c.colour, c.scale), c.expected) << std::hex << c.colour << std::dec << " / " << c.scale;
}

TEST(ColorUtils, LuminanceOnScale255IsTheIntegerMeanForEveryChannelSum)
{
    // Every channel sum 0..765 through grey-ish triples: no floating-point slip.
    for (int sum = 0; sum <= 765; ++sum) {
        // Fills red first, then green, then blue: a sum of 600 becomes 255, 255, 90.
        const int r = std::min(sum, 255), g = std::min(sum - r, 255), b = sum - r - g;
        EXPECT_EQ(ColorLuminance(uint8_t(r), uint8_t(g), uint8_t(b), 255), sum / 3) << sum;
        EXPECT_EQ(ColorLuminance(plat::RGB(r, g, b), 255), sum / 3) << sum;
    }
}

// The extreme amounts must clamp too, although 128 + INT_MAX does not fit in an int. Channels are
// independent: adding 1 to 0x10FF00 leaves green at 0xFF and carries nothing into blue.
TEST(ColorUtils, ShiftClampsEachChannel)
{
    struct Case {
        TColor colour;
        int amount;
        TColor expected;
    };
    const Case cases[] = {
        {0xFFFFFF, 10, 0xFFFFFF},
        {0x000000, -5, 0x000000},
        {0x808080, -200, 0x000000},
        {0x10FF00, 1, 0x11FF01},
        {0x102030, -0x18, 0x000818},
        {0x808080, INT_MAX, 0xFFFFFF},
        {0x808080, INT_MIN, 0x000000},
        {plat::clBtnFace, -16, 0xE0E0E0},
        {plat::clWindowText, 3, 0x030303},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorShift(c.colour, c.amount), c.expected) << std::hex << c.colour << std::dec << " by " << c.amount;
}

// Lightness is taken on the scale of 100, and 65 itself already gets black text.
TEST(ColorUtils, ContrastTextColourFlipsAtLightness65)
{
    struct Case {
        TColor background, text;
    };
    const Case cases[] = {
        {0xFFFFFF, plat::clBlack}, {0x808080, plat::clWhite},        {0xA6A6A6, plat::clBlack},
        {0xA5A6A6, plat::clWhite}, {plat::clBtnFace, plat::clBlack}, {plat::clWindowText, plat::clWhite},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContrastTextColor(c.background), c.text) << std::hex << c.background;
}

} // namespace
