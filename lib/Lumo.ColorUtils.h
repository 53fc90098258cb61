#pragma once
// Colour arithmetic on the library's colour values: channels, lightness, an even
// shift of all three channels, and a readable text colour for a background.
// System colours are resolved to their current red, green and blue first.
#include <cstdint>

#include "platform/Colors.h"

namespace lumo {

void GetRGB(plat::TColor c, uint8_t &R, uint8_t &G, uint8_t &B);

// Lightness on 0..scale: the truncated mean of the three channels scaled to scale.
int ColorLuminance(plat::TColor c, int scale);
int ColorLuminance(uint8_t R, uint8_t G, uint8_t B, int scale);

// Adds amount to each channel, clamped to 0..255; the result has a zero top byte.
plat::TColor ColorShift(plat::TColor c, int amount);

// Black for a light background (lightness 65 or more of 100), white otherwise.
plat::TColor ContrastTextColor(plat::TColor background);

} // namespace lumo
