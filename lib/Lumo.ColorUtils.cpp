/*
 * Splits colours into channels, then measures or shifts them; the TColor functions all start from
 * GetRGB.
 */
#include "lib/Lumo.ColorUtils.h"

#include <algorithm>

#include "platform/Delphi.h"

namespace lumo {

void GetRGB(plat::TColor c, uint8_t &R, uint8_t &G, uint8_t &B)
{
    const plat::TColor rgb = plat::ColorToRGB(c);
    R = static_cast<uint8_t>(plat::GetRValue(rgb));
    G = static_cast<uint8_t>(plat::GetGValue(rgb));
    B = static_cast<uint8_t>(plat::GetBValue(rgb));
}

int ColorLuminance(uint8_t R, uint8_t G, uint8_t B, int scale)
{
    // Each term as a double, exactly as the lightness was always worked out.
    const double sum = R / 255.0 * scale + G / 255.0 * scale + B / 255.0 * scale;
    // Truncated, not rounded: 200, 100, 50 on scale 100 averages 45.75 and gives 45.
    return static_cast<int>(plat::Trunc(sum / 3));
}

int ColorLuminance(plat::TColor c, int scale)
{
    uint8_t r, g, b;
    GetRGB(c, r, g, b);
    return ColorLuminance(r, g, b, scale);
}

plat::TColor ColorShift(plat::TColor c, int amount)
{
    uint8_t r, g, b;
    GetRGB(c, r, g, b);
    const auto shift = [amount](uint8_t channel) {
        // Added in 64 bits so an extreme amount cannot overflow; 250 plus 10 clamps to 255.
        return static_cast<int>(std::clamp<int64_t>(int64_t(channel) + amount, 0, 255));
    };
    return plat::RGB(shift(r), shift(g), shift(b));
}

plat::TColor ContrastTextColor(plat::TColor background)
{
    // Grey 166 measures 65 and gets black; grey 165 measures 64 and gets white.
    return ColorLuminance(background, 100) >= 65 ? plat::clBlack : plat::clWhite;
}

} // namespace lumo
