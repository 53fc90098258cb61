#pragma once
// Reverses the PNG row filters (None, Sub, Up, Average, Paeth) of 8-bit pictures.
// Every row of a PNG picture starts with the number of its filter; the filter
// predicts each byte from the pixel to the left (a), the one above (b) and the one
// above left (c), and the row stores the difference.
#include <bit>
#include <cstddef>
#include <cstdint>

namespace glim::png {

// Filter numbers above this are no PNG.
constexpr uint8_t kLastFilter = 4;

// Qt's 32-bit formats (QImage::Format_RGB32, Format_ARGB32) keep blue first on a
// little-endian machine. Pictures are written in that order there, so they are drawn
// and scaled without a conversion; elsewhere red first (Format_RGBX8888, _RGBA8888).
constexpr bool kBlueFirst = std::endian::native == std::endian::little;

// Swaps the first and third byte of each of count 4-byte pixels: red first to blue
// first. The filters see the rows red first, so a row is turned once the row below
// no longer needs it.
void SwapRedAndBlue(uint8_t *pixels, size_t count);

// Reverses the filter of a row of width 3- or 4-byte pixels (RGB, RGBA) and writes it
// as 4-byte pixels to out: above is the row above as written here (zeros for the
// first row). For 3-byte pixels the fourth byte becomes 255 (opaque). filtered must
// have one readable byte past its end: 3-byte pixels are loaded four bytes at a time.
// SSE2 where the processor has it, the portable form below elsewhere.
void UnfilterPixels(uint8_t filter, const uint8_t *filtered, const uint8_t *above, uint8_t *out, size_t width,
                    int bytesPerPixel);

// The same in plain byte arithmetic: the reference the SSE2 form is checked against.
void UnfilterPixelsPortable(uint8_t filter, const uint8_t *filtered, const uint8_t *above, uint8_t *out,
                            size_t width, int bytesPerPixel);

// Reverses the filter of a row of size bytes in place, for pixels of any size (grey
// pictures); above is the row above, reversed (zeros for the first row).
void UnfilterBytes(uint8_t filter, uint8_t *row, const uint8_t *above, size_t size, int bytesPerPixel);

} // namespace glim::png
