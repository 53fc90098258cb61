#pragma once
// PNG decoding with libspng, from memory or from a stream whose bytes arrive while
// it decodes. Opaque pictures come out as 32-bit RGB (Format_RGB32), pictures with
// alpha (an alpha channel or a transparency chunk) as premultiplied ARGB. The
// stored samples are given as they are, whatever gamma or colour profile the file
// names, as Qt's reader gives them.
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

// A null picture when the bytes are no PNG libspng takes or the picture is larger
// than limitMB megabytes decoded.
QImage DecodePng(const TPngReader &read, int limitMB);
QImage DecodePng(const QByteArray &bytes, int limitMB);

} // namespace glim
