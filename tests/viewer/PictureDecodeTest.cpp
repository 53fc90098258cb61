// The PNG decoder (libspng) against Qt's reader, and the decoder fed while the
// bytes arrive: the same picture however the bytes are cut, nothing from a cut or
// failed body, other formats left to Qt's reader.
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/TestHttpsService.h"
#include "viewer/ImageLoader.h"
#include "viewer/PngDecoder.h"
#include "viewer/StreamingDecoder.h"

namespace {

using TState = glim::TStreamingDecoder::TState;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// An empty result is reported here, but the calling test goes on with it.
QByteArray Png(const QImage &image)
{
    const QByteArray bytes = testsvc::Encoded(image);
    EXPECT_FALSE(bytes.isEmpty());
    return bytes;
}

// A small picture with a bit of everything: every colour channel and alpha vary.
QImage Sample(QImage::Format format)
{
    // Drawn in ARGB32 first, so setPixel stores colour and alpha unpremultiplied, and converted to
    // the wanted format only at the end. The factors keep the channels in range: at most 18 * 13 =
    // 234 for red and 10 * 23 = 230 for green.
    QImage image(19, 11, QImage::Format_ARGB32);
    // The fixed seed gives the same picture on every run and every call, so a failure can be
    // repeated.
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 13, y * 23, int(random.bounded(256)), x < 4 ? 255 : int(random.bounded(256))));
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(format, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

// Takes its own copy because QBuffer needs a pointer to a non-const array that outlives the read.
// A failed read comes back as a null image.
QImage QtDecode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read();
}

// Largest difference of any channel of any pixel, both pictures unpremultiplied.
int LargestDifference(const QImage &a, const QImage &b)
{
    // Both pictures must have the same size, as the loops below take their bounds from the first
    // alone.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y)
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            // Premultiplied storage loses colour where alpha is small; compare what shows.
            const int alpha = qAlpha(q);
            // The difference is weighted by the second picture's alpha: 10 steps apart at alpha 51
            // count as 10 * 51 / 255 = 2, and at alpha 0 any colour matches.
            for (const int shift : {16, 8, 0}) // red, green, blue
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) * alpha / 255);
            // Alpha is compared at full weight, so a wrong transparency can't hide behind a faint
            // pixel.
            largest = std::max(largest, std::abs(qAlpha(p) - alpha));
        }
    return largest;
}

TEST(PngDecoder, GivesQtsPixelsInADrawableFormat)
{
    struct Case {
        const char *kind;
        QImage::Format source;
        bool alpha;
    } const cases[] = {
        {"truecolour", QImage::Format_RGB32, false},
        {"truecolour with alpha", QImage::Format_ARGB32, true},
        {"palette with transparency", QImage::Format_Indexed8, true},
        {"grey", QImage::Format_Grayscale8, false},
        {"16-bit grey", QImage::Format_Grayscale16, false},
        {"16-bit with alpha", QImage::Format_RGBA64, true},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Png(Sample(c.source));
        const QImage decoded = glim::DecodePng(bytes, glim::kDecodeLimitMB);
        const QImage expected = QtDecode(bytes);
        // Stops the test here, since the checks below would otherwise compare pixels of a null
        // image.
        ASSERT_FALSE(decoded.isNull()) << c.kind;
        EXPECT_EQ(decoded.size(), expected.size()) << c.kind;
        EXPECT_EQ(decoded.format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32) << c.kind;
        EXPECT_LE(LargestDifference(decoded, expected), 1) << c.kind; // 16-bit rounding
    }
}

TEST(PngDecoder, RefusesWhatQtsReaderRefuses)
{
    const QByteArray whole = Png(Sample(QImage::Format_RGB32));
    QByteArray badCrc = whole;
    // The chunk's data starts 4 bytes after the start of its name, so + 6 skips the two-byte zlib
    // header and hits the compressed data. XOR with a non-zero value is sure to change the byte,
    // so the chunk's checksum no longer matches.
    badCrc[badCrc.indexOf("IDAT") + 6] = char(badCrc[badCrc.indexOf("IDAT") + 6] ^ 0x55);
    // A chunk's four-byte length stands before its name. Cutting at IEND - 4 therefore drops the
    // whole end chunk and leaves everything before it intact.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"signature only", whole.left(8)},
        {"cut in the pixel data", whole.left(whole.indexOf("IDAT") + 20)},
        {"cut before the end chunk", whole.left(whole.indexOf("IEND") - 4)},
        {"damaged pixel data", badCrc},
    };
    for (const auto &[kind, bytes] : cases) {
        EXPECT_TRUE(glim::DecodePng(bytes, glim::kDecodeLimitMB).isNull()) << kind;
        EXPECT_TRUE(QtDecode(bytes).isNull()) << kind << ": Qt's reader takes it";
    }
    // Other formats are Qt's reader's.
    EXPECT_TRUE(glim::DecodePng(testsvc::PictureBytes("JPG", 8, 8), glim::kDecodeLimitMB).isNull());
}

TEST(PngDecoder, RefusesAPictureBeyondTheLimit)
{
    // 1024 x 1024 takes 4 MB decoded.
    const QByteArray bytes = testsvc::PngBytes(1024, 1024);
    // The picture needs exactly 4 MB, so this pair pins the limit as inclusive: 3 refuses it, 4
    // lets it through.
    EXPECT_TRUE(glim::DecodePng(bytes, 3).isNull());
    EXPECT_FALSE(glim::DecodePng(bytes, 4).isNull());
}

// Feeds bytes in pieces of the given size, then finishes.
glim::TStreamingDecoder::TResult Stream(const QByteArray &bytes, qsizetype piece, bool complete, int limitMB = 256)
{
    // The piece size must be positive or the loop never advances. The last piece may be shorter:
    // 19 bytes in sevens go in as 7, 7 and 5. An empty body makes no Feed call at all.
    glim::TStreamingDecoder decoder(limitMB);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        decoder.Feed(bytes.constData() + at, size_t(std::min(piece, bytes.size() - at)));
    return decoder.Finish(complete);
}

TEST(StreamingDecoder, SamePictureHoweverTheBytesArrive)
{
    const QByteArray bytes = Png(Sample(QImage::Format_ARGB32));
    const QImage whole = glim::DecodePng(bytes, glim::kDecodeLimitMB);
    // Pieces of 1 and 7 split even the eight-byte PNG signature, so the decoder can't tell the
    // format from the first call. The last size hands over everything at once.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), bytes.size()}) {
        const auto result = Stream(bytes, piece, true);
        EXPECT_EQ(result.State, TState::Decoded) << piece;
        // Compared exactly, without the tolerance used against Qt's reader, because cutting the
        // bytes differently must not change a single pixel.
        EXPECT_EQ(result.Picture, whole) << piece;
    }
}

TEST(StreamingDecoder, OutcomeOfEveryKindOfBody)
{
    const QByteArray png = Png(Sample(QImage::Format_RGB32));
    struct Case {
        const char *kind;
        QByteArray bytes;
        bool complete;
        TState state;
    } const cases[] = {
        {"whole", png, true, TState::Decoded},
        {"the transfer failed", png, false, TState::Failed},
        {"cut short", png.left(png.size() / 2), true, TState::Failed},
        {"nothing", QByteArray(), true, TState::Failed},
        {"a JPEG", testsvc::PictureBytes("JPG", 8, 8), true, TState::NotPng},
        {"a page", "<html>not a picture</html>", true, TState::NotPng},
        {"beyond the limit", testsvc::PngBytes(1024, 1024), true, TState::Failed},
    };
    for (const Case &c : cases) {
        // A limit of 3 MB leaves ample room for the 19 x 11 sample but not for the 1024 x 1024
        // picture, so one value serves all the cases.
        const auto result = Stream(c.bytes, 100, c.complete, 3);
        EXPECT_EQ(result.State, c.state) << c.kind;
        // A picture comes with Decoded and with no other state, so a failed body never yields a
        // partial one.
        EXPECT_EQ(result.Picture.isNull(), c.state != TState::Decoded) << c.kind;
    }
}

TEST(StreamingDecoder, EndsWhileWaitingForBytes)
{
    const QByteArray png = Png(Sample(QImage::Format_RGB32));
    glim::TStreamingDecoder decoder(glim::kDecodeLimitMB);
    // Half the file leaves the decoder short of data with no error to stop it. If Finish failed to
    // wake it, this test would hang instead of reporting a failure.
    decoder.Feed(png.constData(), size_t(png.size() / 2));
    // Finish joins the decoder's thread, which waits for the rest: it must let go.
    EXPECT_EQ(decoder.Finish(false).State, TState::Failed);
}

} // namespace
