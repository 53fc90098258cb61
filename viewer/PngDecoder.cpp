#include "viewer/PngDecoder.h"

#include <spng.h>

#include <cstring>
#include <memory>

namespace glim {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Ancillary chunks (text, profiles) never need more than this; a file that claims
// more is refused instead of filling memory.
constexpr size_t kChunkLimit = size_t(32) << 20;
constexpr size_t kChunkCacheLimit = size_t(64) << 20;

struct TContextDeleter {
    void operator()(spng_ctx *context) const { spng_ctx_free(context); }
};
using TContext = std::unique_ptr<spng_ctx, TContextDeleter>;

int ReadFromStream(spng_ctx *, void *user, void *target, size_t length)
{
    const auto &read = *static_cast<const TPngReader *>(user);
    return read(static_cast<char *>(target), length) ? 0 : SPNG_IO_EOF;
}

// Reads the header; false when there is none or the picture is refused for its size,
// before any pixel memory is taken.
bool ReadHeader(spng_ctx *context, int limitMB, spng_ihdr &header)
{
    spng_set_chunk_limits(context, kChunkLimit, kChunkCacheLimit);
    if (spng_get_ihdr(context, &header) != 0)
        return false;
    const uint64_t bytes = uint64_t(header.width) * header.height * 4;
    return header.width != 0 && header.height != 0 && bytes <= (uint64_t(limitMB) << 20) &&
           header.width <= 0x7FFFFFFFu / 4;
}

// Asking for the transparency chunk makes libspng read every chunk before the pixel data.
bool HasAlpha(spng_ctx *context, const spng_ihdr &header)
{
    spng_trns transparency;
    return header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
           header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || spng_get_trns(context, &transparency) == 0;
}

QImage Decode(spng_ctx *context, int limitMB)
{
    spng_ihdr header;
    if (!context || !ReadHeader(context, limitMB, header))
        return QImage();
    const bool alpha = HasAlpha(context, header);
    QImage image(int(header.width), int(header.height), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    size_t size = 0;
    if (image.isNull() || spng_decoded_image_size(context, SPNG_FMT_RGBA8, &size) != 0 ||
        size != size_t(image.sizeInBytes()))
        return QImage();
    // Rows of a 32-bit QImage are contiguous (4-byte aligned), so the decoder
    // writes straight into the picture.
    if (spng_decode_image(context, image.bits(), size, SPNG_FMT_RGBA8, alpha ? SPNG_DECODE_TRNS : 0) != 0)
        return QImage();
    // libpng reads to the end chunk; a file cut after its pixel data is no picture.
    if (spng_decode_chunks(context) != 0)
        return QImage();
    // The formats the window draws fastest.
    image.convertTo(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

} // namespace

bool HasPngSignature(const char *data, size_t size)
{
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

QImage DecodePng(const TPngReader &read, int limitMB)
{
    TContext context(spng_ctx_new(0));
    if (!context || spng_set_png_stream(context.get(), ReadFromStream, const_cast<TPngReader *>(&read)) != 0)
        return QImage();
    return Decode(context.get(), limitMB);
}

QImage DecodePng(const QByteArray &bytes, int limitMB)
{
    TContext context(spng_ctx_new(0));
    if (!context || spng_set_png_buffer(context.get(), bytes.constData(), size_t(bytes.size())) != 0)
        return QImage();
    return Decode(context.get(), limitMB);
}

} // namespace glim
