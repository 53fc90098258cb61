#pragma once
// PNG decoding, from memory or from a stream whose bytes arrive while it decodes:
// libspng reads the chunks before the pixel data, and a picture of the common kind
// (8-bit grey, RGB or RGBA, not interlaced, no transparency chunk) is decoded by a
// faster path of our own (viewer/PngFastPath), everything else by libspng. Both
// give the same pixels and refuse the same files. Opaque pictures come out as
// 32-bit RGB (Format_RGB32), pictures with alpha (an alpha channel or a transparency
// chunk) as premultiplied ARGB.
// A picture whose decoded size passes the limit is refused before any pixel
// memory is taken. The whole file is checked to its end chunk, as libpng does.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <functional>

namespace glim {

// The eight bytes every PNG file starts with.
bool HasPngSignature(const char *data, size_t size);

// Reads exactly size bytes into target; false when the stream ended first or failed.
using TPngReader = std::function<bool(char *target, size_t size)>;

// Which decoder made the picture (or gave up).
enum class TPngRoute {
    FastPath,
    Spng,
    SpngAfterFastPath, // the fast path gave up and libspng started over
};

// A null picture when the bytes are no valid PNG or the picture is larger than
// limitMB megabytes decoded. route, when given, tells which decoder decided.
QImage DecodePng(const TPngReader &read, int limitMB, TPngRoute *route = nullptr);
QImage DecodePng(const QByteArray &bytes, int limitMB, TPngRoute *route = nullptr);

// libspng alone, for comparison.
QImage DecodePngWithSpng(const QByteArray &bytes, int limitMB);

} // namespace glim
