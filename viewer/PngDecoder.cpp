#include "viewer/PngDecoder.h"

#include <QtEndian>

#include <spng.h>

#include <cstring>
#include <memory>

#include "viewer/PngFastPath.h"
#include "viewer/PngSources.h"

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

int ReadFromSource(spng_ctx *, void *user, void *target, size_t length)
{
    return static_cast<png::TSource *>(user)->Copy(static_cast<char *>(target), length) ? 0 : SPNG_IO_EOF;
}

int ReadFromStream(spng_ctx *, void *user, void *target, size_t length)
{
    const auto &read = *static_cast<const TPngReader *>(user);
    return read(static_cast<char *>(target), length) ? 0 : SPNG_IO_EOF;
}

TContext StreamContext(const TPngReader &read)
{
    TContext context(spng_ctx_new(0));
    if (context && spng_set_png_stream(context.get(), ReadFromStream, const_cast<TPngReader *>(&read)) != 0)
        context.reset();
    return context;
}

TContext BufferContext(const QByteArray &bytes)
{
    TContext context(spng_ctx_new(0));
    if (context && spng_set_png_buffer(context.get(), bytes.constData(), size_t(bytes.size())) != 0)
        context.reset();
    return context;
}

// Reads the header; false when there is none or the picture is refused for its size.
// The same arithmetic for both paths, before any pixel memory is taken.
bool ReadHeader(spng_ctx *context, int limitMB, spng_ihdr &header)
{
    spng_set_chunk_limits(context, kChunkLimit, kChunkCacheLimit);
    if (spng_get_ihdr(context, &header) != 0)
        return false;
    const uint64_t bytes = uint64_t(header.width) * header.height * 4;
    return header.width != 0 && header.height != 0 && bytes <= (uint64_t(limitMB) << 20) &&
           header.width <= 0x7FFFFFFFu / 4;
}

// Reads the chunks before the pixel data (libspng does on the first such question):
// SPNG_ECHUNKAVAIL when they are fine and none is a transparency chunk.
int ReadTransparency(spng_ctx *context)
{
    spng_trns transparency;
    return spng_get_trns(context, &transparency);
}

bool HasAlpha(const spng_ihdr &header, int transparency)
{
    return header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
           header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || transparency == 0;
}

// libspng's decode from where ReadHeader left the context.
QImage DecodeWithSpng(spng_ctx *context, const spng_ihdr &header)
{
    const bool alpha = HasAlpha(header, ReadTransparency(context));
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
    // The fast path's formats, whichever decoder made the picture.
    image.convertTo(alpha ? QImage::Format_ARGB32_Premultiplied : png::kOpaqueFormat);
    return image;
}

QImage DecodeWithSpng(spng_ctx *context, int limitMB)
{
    spng_ihdr header;
    if (!context || !ReadHeader(context, limitMB, header))
        return QImage();
    return DecodeWithSpng(context, header);
}

// What a stream keeps for a start over: the pixel data of any sane file fits.
size_t KeepLimit(const png::TLayout &layout)
{
    const uint64_t filtered = png::FilteredSize(layout);
    return size_t(filtered + filtered / 8 + (uint64_t(1) << 20));
}

// The first pixel-data chunk's length, when it is the chunk whose header was read last.
bool AtPixelData(const png::TSource &source, uint32_t &length)
{
    const uint8_t *last = source.LastEight();
    length = qFromBigEndian<quint32>(last);
    return std::memcmp(last + 4, "IDAT", 4) == 0;
}

// libspng reads and checks the header and the chunks before the pixel data. A
// picture of the common kind is then decoded by the fast path; when that gives up,
// libspng decodes the file from its first byte (startOver). Every other picture
// libspng decodes from where it stopped.
template <typename TStartOver>
QImage Decode(png::TSource &source, const TStartOver &startOver, int limitMB, TPngRoute *route)
{
    if (route)
        *route = TPngRoute::Spng;
    const TContext context(spng_ctx_new(0));
    spng_ihdr header;
    if (!context || spng_set_png_stream(context.get(), ReadFromSource, &source) != 0 ||
        !ReadHeader(context.get(), limitMB, header))
        return QImage();
    const png::TLayout layout{.width = header.width, .height = header.height, .colourType = header.color_type};
    const bool fastKind = png::FastPathTakes(header.color_type, header.bit_depth, header.interlace_method);
    source.SetKeepLimit(fastKind ? KeepLimit(layout) : 0);
    uint32_t length = 0;
    if (!fastKind || ReadTransparency(context.get()) != SPNG_ECHUNKAVAIL || !source.CanStartOver() ||
        !AtPixelData(source, length)) {
        source.SetKeepLimit(0); // libspng reads on, nothing needs keeping
        return DecodeWithSpng(context.get(), header);
    }
    QImage picture = png::DecodePixelData(source, layout, length);
    if (route)
        *route = picture.isNull() ? TPngRoute::SpngAfterFastPath : TPngRoute::FastPath;
    return picture.isNull() ? startOver() : picture;
}

} // namespace

bool HasPngSignature(const char *data, size_t size)
{
    return size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

QImage DecodePng(const TPngReader &read, int limitMB, TPngRoute *route)
{
    png::TKeptStream stream(read);
    const auto startOver = [&] {
        const TPngReader replay = stream.Replay();
        return DecodeWithSpng(StreamContext(replay).get(), limitMB);
    };
    return Decode(stream, startOver, limitMB, route);
}

QImage DecodePng(const QByteArray &bytes, int limitMB, TPngRoute *route)
{
    png::TBufferSource buffer(bytes);
    return Decode(buffer, [&] { return DecodePngWithSpng(bytes, limitMB); }, limitMB, route);
}

QImage DecodePngWithSpng(const QByteArray &bytes, int limitMB)
{
    return DecodeWithSpng(BufferContext(bytes).get(), limitMB);
}

} // namespace glim
