// The PNG decoder on files built byte by byte: every row filter, pixel size and
// awkward width gives exactly the pixels it was made from; files as common encoders
// write them (chunks around the pixel data, pixel data in many chunks) show their
// stored colours; damaged and unusual files have a fixed outcome. Each from memory,
// from a reader and however a stream cuts the bytes.
#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/PngFixtures.h"
#include "viewer/PngDecoder.h"
#include "viewer/StreamingDecoder.h"

namespace {

constexpr int kLimitMB = 256;

// ---- Building PNG files ----

using pngfixture::BigEndian;

struct TChunk {
    QByteArray type;
    QByteArray data;
};

QByteArray PngFile(const std::vector<TChunk> &chunks)
{
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    for (const TChunk &chunk : chunks)
        file += pngfixture::Chunk(chunk.type.constData(), chunk.data);
    return file;
}

int BytesPerPixel(int colourType)
{
    return colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
}

TChunk Header(int width, int height, int colourType)
{
    QByteArray data = BigEndian(uint32_t(width)) + BigEndian(uint32_t(height));
    data += char(8);          // bits per sample
    data += char(colourType); // compression, filter method, no interlace:
    data += QByteArray(3, '\0');
    return {"IHDR", data};
}

using pngfixture::Zlib;

// The pixel-data chunks of a zlib stream, split every `piece` bytes.
std::vector<TChunk> PixelData(const QByteArray &stream, qsizetype piece)
{
    std::vector<TChunk> chunks;
    for (qsizetype at = 0; at < stream.size(); at += piece)
        chunks.push_back({"IDAT", stream.mid(at, piece)});
    return chunks;
}

// ---- Pictures and the row filters, written plainly ----

struct TPicture {
    int width = 0;
    int height = 0;
    int colourType = 2;
    std::vector<uint8_t> pixels; // rows of width * bytes per pixel

    int Bpp() const { return BytesPerPixel(colourType); }
    int RowBytes() const { return width * Bpp(); }
};

// Random samples; some pictures draw from a few values near the edges so the
// Paeth predictor meets its ties and the sums wrap.
TPicture RandomPicture(int width, int height, int colourType, bool edgy, uint32_t seed)
{
    static const uint8_t kEdges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    TPicture picture{.width = width, .height = height, .colourType = colourType, .pixels = {}};
    QRandomGenerator random(seed);
    picture.pixels.resize(size_t(picture.RowBytes()) * size_t(height));
    for (uint8_t &sample : picture.pixels)
        sample = edgy ? kEdges[random.bounded(int(sizeof kEdges))] : uint8_t(random.bounded(256));
    return picture;
}

int Paeth(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows as a PNG encoder stores them: each starts with its filter (filterOf(y)).
template <typename TFilterOf> QByteArray Filtered(const TPicture &picture, TFilterOf filterOf)
{
    QByteArray rows;
    const int bpp = picture.Bpp(), size = picture.RowBytes();
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t *row = picture.pixels.data() + size_t(y) * size_t(size);
        const uint8_t *above = y > 0 ? row - size : nullptr;
        const int filter = filterOf(y);
        rows += char(filter);
        for (int i = 0; i < size; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0;
            const int c = above && i >= bpp ? above[i - bpp] : 0;
            const int predicted[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            rows += char(row[i] - predicted[filter]);
        }
    }
    return rows;
}

QByteArray FilteredCycling(const TPicture &picture)
{
    return Filtered(picture, [](int y) { return y % 5; });
}

// A file of the picture's header, the zlib stream in chunks of `piece` bytes, the
// chunks `after` and the end.
QByteArray FileOfStream(const TPicture &picture, const QByteArray &zlib, qsizetype piece = 1 << 20,
                        const std::vector<TChunk> &after = {})
{
    std::vector<TChunk> chunks{Header(picture.width, picture.height, picture.colourType)};
    for (TChunk &chunk : PixelData(zlib, piece))
        chunks.push_back(chunk);
    chunks.insert(chunks.end(), after.begin(), after.end());
    chunks.push_back({"IEND", {}});
    return PngFile(chunks);
}

QByteArray File(const TPicture &picture, const QByteArray &filtered, qsizetype piece = 1 << 20)
{
    return FileOfStream(picture, Zlib(filtered), piece);
}

// The picture as the decoder must give it: in the decoder's opaque format, or premultiplied with alpha.
QImage Expected(const TPicture &picture)
{
    const bool alpha = picture.colourType == 4 || picture.colourType == 6;
    QImage image(picture.width, picture.height, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t *from = picture.pixels.data() + size_t(y) * size_t(picture.RowBytes());
        uint8_t *to = image.scanLine(y);
        for (int x = 0; x < picture.width; ++x, from += picture.Bpp(), to += 4) {
            const bool grey = picture.colourType == 0 || picture.colourType == 4;
            to[0] = from[0];
            to[1] = grey ? from[0] : from[1];
            to[2] = grey ? from[0] : from[2];
            to[3] = !alpha ? 255 : from[picture.Bpp() - 1];
        }
    }
    return image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// ---- Decoding every way ----

QImage DecodeFromReader(const QByteArray &bytes)
{
    qsizetype at = 0;
    const glim::TPngReader read = [&](char *target, size_t size) {
        const size_t take = std::min(size, size_t(bytes.size() - at));
        std::memcpy(target, bytes.constData() + at, take);
        at += qsizetype(take);
        return take == size;
    };
    return glim::DecodePng(read, kLimitMB);
}

QImage Streamed(const QByteArray &bytes, qsizetype piece)
{
    glim::TStreamingDecoder decoder(kLimitMB);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        decoder.Feed(bytes.constData() + at, size_t(std::min(piece, bytes.size() - at)));
    return decoder.Finish(true).Picture;
}

// Every way of decoding gives the same picture (or the same refusal); returns it.
QImage DecodeAllWays(const QByteArray &bytes, const std::string &what)
{
    const QImage picture = glim::DecodePng(bytes, kLimitMB);
    EXPECT_EQ(DecodeFromReader(bytes), picture) << what << ": from a reader";
    for (const qsizetype piece : {qsizetype(7), qsizetype(1000), bytes.size()})
        EXPECT_EQ(Streamed(bytes, std::max<qsizetype>(piece, 1)), picture) << what << ": streamed in pieces of " << piece;
    return picture;
}

QByteArray QtPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return bytes;
}

QImage QtRead(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "PNG").read();
}

// ---- Pictures it takes ----

TEST(PngDecoder, EveryFilterAndPixelSizeGivesThePixelsItWasMadeFrom)
{
    struct Case {
        int colourType;
        int width;
        int height;
    } const cases[] = {
        {2, 1, 10}, {2, 5, 10}, {2, 17, 10}, {2, 33, 1}, {6, 1, 10}, {6, 7, 10}, {6, 31, 10}, {6, 9, 1},
        {0, 1, 10}, {0, 13, 10}, {4, 1, 10}, {4, 11, 10},
    };
    for (const Case &c : cases)
        for (const bool edgy : {false, true}) {
            const TPicture picture =
                RandomPicture(c.width, c.height, c.colourType, edgy, uint32_t(c.width * 7 + c.height));
            const std::string what = "colour type " + std::to_string(c.colourType) + ", " + std::to_string(c.width) +
                                     " x " + std::to_string(c.height) + (edgy ? ", edge values" : "");
            // Each row its own filter in turn, and every row with one filter (the
            // first row's filter sees no row above).
            std::vector<QByteArray> encodings{FilteredCycling(picture)};
            for (int filter = 0; filter <= 4; ++filter)
                encodings.push_back(Filtered(picture, [filter](int) { return filter; }));
            for (const QByteArray &filtered : encodings)
                EXPECT_EQ(DecodeAllWays(File(picture, filtered), what), Expected(picture)) << what;
        }
}

// The chunks tools write around the pixel data change nothing about the pixels:
// a gamma, chromaticities, an sRGB intent or an embedded profile leaves the stored
// samples as they are, as Qt's reader gives them.
TEST(PngDecoder, FilesAsCommonEncodersWriteThemShowTheirStoredColours)
{
    const TPicture random = RandomPicture(150, 90, 6, false, 21);
    const QImage source(random.pixels.data(), 150, 90, 150 * 4, QImage::Format_RGBA8888);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
        const QImage picture = source.convertToFormat(format);
        const QImage expected = picture.convertToFormat(
            format == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        for (const pngfixture::EncoderShape &shape : pngfixture::CommonEncoderShapes()) {
            const QByteArray bytes = pngfixture::Reshaped(QtPng(picture), shape);
            const std::string what = std::string(shape.name) + (picture.hasAlphaChannel() ? ", with alpha" : "");
            ASSERT_GT(bytes.count("IDAT"), 3) << what;
            const QImage decoded = DecodeAllWays(bytes, what);
            EXPECT_EQ(decoded, expected) << what;
            // Qt's reader names the file's colour space beside the same samples.
            QImage qt = QtRead(bytes).convertToFormat(expected.format());
            qt.setColorSpace(QColorSpace());
            EXPECT_EQ(qt, expected) << what << ": Qt's reader";
        }
    }
}

// Large enough to arrive in many pieces, with other chunks around its pixel data.
TEST(PngDecoder, LargePictureInManyChunksAmongOtherChunks)
{
    const TPicture picture = RandomPicture(700, 520, 2, false, 9);
    const QByteArray stream = Zlib(FilteredCycling(picture));
    std::vector<TChunk> chunks{Header(700, 520, 2), {"tEXt", QByteArray("Comment\0made here", 17)},
                               {"pHYs", QByteArray(9, '\1')}};
    for (TChunk &chunk : PixelData(stream, 4093))
        chunks.push_back(chunk);
    chunks.push_back({"tEXt", QByteArray("Comment\0after", 13)});
    chunks.push_back({"IEND", {}});
    EXPECT_EQ(DecodeAllWays(PngFile(chunks), "many chunks"), Expected(picture));
}

// ---- Files it refuses ----

TEST(PngDecoder, DamagedFilesHaveAFixedOutcome)
{
    const TPicture picture = RandomPicture(700, 400, 6, false, 3);
    const QByteArray filtered = FilteredCycling(picture);
    const QByteArray stream = Zlib(filtered);
    const QByteArray whole = File(picture, filtered, 8192);
    const qsizetype firstData = whole.indexOf("IDAT") + 4;

    const auto withStream = [&](const QByteArray &zlib) { return FileOfStream(picture, zlib, 8192); };
    QByteArray badData = whole; // the zlib stream breaks too
    badData[firstData + 100] = char(badData[firstData + 100] ^ 0x10);
    QByteArray badCrc = whole; // the data is fine
    badCrc[firstData + 8192] = char(badCrc[firstData + 8192] ^ 0x10);
    QByteArray badEndCrc = whole;
    badEndCrc[badEndCrc.size() - 1] = char(badEndCrc[badEndCrc.size() - 1] ^ 1);
    QByteArray badAdler = stream;
    badAdler[badAdler.size() - 1] = char(badAdler[badAdler.size() - 1] ^ 1);
    QByteArray badFilter = filtered;
    badFilter[qsizetype(picture.RowBytes() + 1) * 200] = char(5);
    const QByteArray lastRowMissing = filtered.left(filtered.size() - picture.RowBytes() - 1);
    const QByteArray rowTooMany = filtered + filtered.left(picture.RowBytes() + 1);

    // The zlib stream is read only until every row is there, and of the end chunk
    // only its header: the files marked so decode.
    struct Case {
        const char *kind;
        QByteArray bytes;
        bool decodes;
    } const cases[] = {
        {"damaged pixel data", badData, false},
        {"wrong CRC of a pixel-data chunk", badCrc, false},
        {"wrong CRC of the end chunk", badEndCrc, false},
        {"wrong Adler-32", withStream(badAdler), false},
        {"no Adler-32", withStream(stream.left(stream.size() - 4)), true},
        {"cut inside the pixel data", whole.left(firstData + 5000), false},
        {"cut after the pixel data", whole.left(whole.size() - 12), false},
        {"cut inside the end chunk", whole.left(whole.size() - 2), true},
        {"data after the zlib stream", withStream(stream + "more"), true},
        {"a pixel-data chunk after the zlib stream", FileOfStream(picture, stream, 8192, {{"IDAT", "more"}}), true},
        {"a filter that is no filter", withStream(Zlib(badFilter)), false},
        {"a row short", withStream(Zlib(lastRowMissing)), false},
        {"a row too many", withStream(Zlib(rowTooMany)), true},
        {"an unknown critical chunk after the pixel data", FileOfStream(picture, stream, 8192, {{"ZZZZ", "x"}}),
         false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecodeAllWays(c.bytes, c.kind), c.decodes ? Expected(picture) : QImage()) << c.kind;
    }
}

TEST(PngDecoder, OtherKindsAndChunkOrders)
{
    const TPicture rgb = RandomPicture(9, 4, 2, false, 1);
    const QByteArray stream = Zlib(FilteredCycling(rgb));
    QByteArray sixteenBit = Header(9, 4, 2).data;
    sixteenBit[8] = char(16);
    QByteArray interlaced = Header(9, 4, 2).data;
    interlaced[12] = char(1);
    struct Case {
        const char *kind;
        std::vector<TChunk> chunks;
        bool decodes;
    } const cases[] = {
        {"a transparency chunk",
         {Header(9, 4, 2), {"tRNS", QByteArray(6, '\0')}, {"IDAT", stream}, {"IEND", {}}},
         true},
        {"16 bits", {{"IHDR", sixteenBit}, {"IDAT", Zlib(QByteArray(4 * (1 + 9 * 6), '\0'))}, {"IEND", {}}}, true},
        // Pixel data that does not fit the header is refused.
        {"interlaced", {{"IHDR", interlaced}, {"IDAT", stream}, {"IEND", {}}}, false},
        {"an unknown critical chunk first", {Header(9, 4, 2), {"ZZZZ", "x"}, {"IDAT", stream}, {"IEND", {}}}, false},
        {"an empty pixel-data chunk", {Header(9, 4, 2), {"IDAT", {}}, {"IDAT", stream}, {"IEND", {}}}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DecodeAllWays(PngFile(c.chunks), c.kind).isNull(), !c.decodes) << c.kind;
    }
}

TEST(PngDecoder, RefusesAPictureBeyondTheLimitBeforeDecoding)
{
    // 1024 x 1024 takes 4 MB decoded; the pixel data is never looked at.
    const QByteArray bytes = PngFile({Header(1024, 1024, 6), {"IDAT", "not even zlib"}, {"IEND", {}}});
    EXPECT_TRUE(glim::DecodePng(bytes, 3).isNull());
}

// Long pixel data and a long chunk before it arrive in many pieces.
TEST(PngDecoder, LongStreams)
{
    const TPicture picture = RandomPicture(3, 2, 2, false, 4);
    const QByteArray filtered = FilteredCycling(picture);
    // Empty stored blocks before the real data: a valid stream of about 1.5 MB.
    QByteArray stream("\x78\x01", 2);
    for (int block = 0; block < 300000; ++block)
        stream += QByteArray("\x00\x00\x00\xff\xff", 5);
    stream += Zlib(filtered).mid(2);
    const std::vector<TChunk> text{{"tEXt", "Comment" + QByteArray(1, '\0') + QByteArray(3 << 20, 'x')}};
    struct Case {
        const char *kind;
        std::vector<TChunk> chunks;
    } const cases[] = {
        {"long pixel data", {Header(3, 2, 2), {"IDAT", stream}, {"IEND", {}}}},
        {"a long chunk before the pixel data", {Header(3, 2, 2), text[0], {"IDAT", Zlib(filtered)}, {"IEND", {}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodeAllWays(PngFile(c.chunks), c.kind), Expected(picture)) << c.kind;
}

} // namespace
