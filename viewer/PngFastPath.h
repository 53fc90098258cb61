#pragma once
// The common PNG picture decoded without libspng: 8-bit grey, grey with alpha, RGB or
// RGBA, not interlaced. It takes over where libspng has read and checked the chunks
// before the pixel data: it inflates the pixel data with ISA-L (about twice as fast
// as zlib; the zlib checksum is checked), reverses the row filters straight into the
// picture and reads to the end chunk. It takes only a clean file: whatever is unusual
// or wrong makes it give up, and the caller hands the whole file to libspng, so the
// outcome is always libspng's.
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "viewer/PngRows.h"
#include "viewer/PngSources.h"

namespace glim::png {

// Whether the fast path decodes pictures of this kind (a transparency chunk aside,
// which the caller checks).
bool FastPathTakes(uint8_t colourType, uint8_t bitDepth, uint8_t interlace);

// Bytes of the inflated pixel data: every row is a filter byte and its pixels.
uint64_t FilteredSize(const TLayout &layout);

// Decodes from the data of the first pixel-data chunk (firstLength bytes long, its
// header read) to the end chunk. A picture in RGBX8888, or premultiplied ARGB32 with
// alpha; a null picture when the fast path gave up.
QImage DecodePixelData(TSource &source, const TLayout &layout, uint32_t firstLength);

} // namespace glim::png
