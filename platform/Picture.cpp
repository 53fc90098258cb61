#include "platform/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <utility>

namespace plat {

namespace {
// Decoding refuses pictures whose pixels would need more memory than this, so a
// hostile file cannot exhaust memory.
constexpr int kAllocationLimitMb = 256;

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

uint32_t BigEndian32(const QByteArray &data, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData() + at);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

struct PngFacts {
    bool valid = false;
    int colorType = -1;
    int bitDepth = 0;
    bool hasTrns = false;
};

// Walks the chunk list up to the image data: IHDR gives colour type and bit
// depth, a tRNS chunk (which must precede IDAT) marks transparency.
PngFacts ReadPngFacts(const QByteArray &data)
{
    PngFacts facts;
    if (!data.startsWith(kPngSignature))
        return facts;
    qsizetype at = kPngSignature.size();
    while (at + 8 <= data.size()) {
        const uint32_t length = BigEndian32(data, at);
        const QByteArray type = data.mid(at + 4, 4);
        const qsizetype body = at + 8;
        if (length > uint32_t(data.size()) || body + qsizetype(length) > data.size())
            break;
        if (type == "IHDR" && length >= 13) {
            facts.bitDepth = static_cast<unsigned char>(data[body + 8]);
            facts.colorType = static_cast<unsigned char>(data[body + 9]);
            facts.valid = true;
        } else if (type == "tRNS") {
            facts.hasTrns = true;
        } else if (type == "IDAT" || type == "IEND") {
            break;
        }
        at = body + qsizetype(length) + 4; // data + CRC
    }
    return facts;
}

TPngTransparency TransparencyOf(const PngFacts &facts)
{
    switch (facts.colorType) {
    case 4:
    case 6:
        return TPngTransparency::ptPartialTransparency;
    case 3:
        return facts.hasTrns ? TPngTransparency::ptPartialTransparency : TPngTransparency::ptNone;
    case 0:
    case 2:
        return facts.hasTrns ? TPngTransparency::ptBitTransparency : TPngTransparency::ptNone;
    default:
        return TPngTransparency::ptNone;
    }
}

QImage Decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAllocationLimitMb);
    return reader.read(); // null on any failure
}
} // namespace

TPicture TPicture::FromData(const QByteArray &data)
{
    TPicture picture;
    QImage decoded = Decode(data);
    if (decoded.isNull())
        return picture;

    const PngFacts facts = ReadPngFacts(data);
    if (facts.valid) {
        picture.IsPng = true;
        picture.PngColorType = facts.colorType;
        picture.PngBitDepth = facts.bitDepth;
        picture.PngTransparency = TransparencyOf(facts);
        if (facts.colorType == 3 && facts.bitDepth == 8 && decoded.format() == QImage::Format_Indexed8)
            picture.PngIndexed = decoded;
    }
    // The indexed copy keeps the palette; the picture itself is plain colour pixels.
    if (decoded.format() == QImage::Format_Indexed8 || decoded.format() == QImage::Format_Mono ||
        decoded.format() == QImage::Format_MonoLSB)
        decoded = decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.Image = decoded;
    return picture;
}

TPicture TPicture::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromData(file.readAll());
}

TPicture TPicture::FromImage(const QImage &image)
{
    TPicture picture;
    picture.Image = image;
    return picture;
}

TPicture TPicture::AsPng(QImage image)
{
    const bool alpha = image.hasAlphaChannel();
    TPicture picture;
    // In place when the picture owns its memory and no one else holds it.
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    picture.Image = std::move(image);
    picture.IsPng = true;
    picture.PngColorType = alpha ? 6 : 2;
    picture.PngBitDepth = 8;
    picture.PngTransparency = alpha ? TPngTransparency::ptPartialTransparency : TPngTransparency::ptNone;
    return picture;
}

} // namespace plat
