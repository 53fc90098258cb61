/*
 * Checks what TPicture reports about a picture: whether it is a PNG, its colour type, bit depth
 * and transparency, and whether an indexed copy is kept beside the colour pixels. Small helpers
 * describe one-pixel layouts, Build turns them into file bytes and FromData reads those back, so a
 * layout is both the input and the expected header. Further tests cover another format, unreadable
 * input, files and images already in memory. The last one compares AsPng with a real save and
 * reload instead of fixed values.
 */
#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Picture.h"
#include "tests/platform/PngFixtures.h"

using plat::TPicture;
using plat::TPngTransparency;
using namespace pngfixture;

namespace {

struct PngFactsCase {
    const char *name;
    PngLayout layout;
    TPngTransparency transparency;
    bool indexedCopy;
};

// The tRNS value equals the pixel's own grey, so that pixel is the transparent one. tRNS holds
// 16-bit values at either depth: grey 0x80 at depth 8 is written as 0x00, 0x80.
PngLayout Grey(int depth, bool trns)
{
    PngLayout s;
    s.colorType = 0;
    s.bitDepth = depth;
    s.rows = {depth == 16 ? Bytes({0x12, 0x34}) : Bytes({0x80})};
    if (trns)
        s.trns = depth == 16 ? Bytes({0x12, 0x34}) : Bytes({0x00, 0x80});
    return s;
}

PngLayout Rgb(bool trns)
{
    PngLayout s;
    s.colorType = 2;
    s.rows = {Bytes({1, 2, 3})};
    if (trns)
        s.trns = Bytes({0, 1, 0, 2, 0, 3});
    return s;
}

PngLayout Palette(int depth, bool trns)
{
    PngLayout s;
    s.colorType = 3;
    s.bitDepth = depth;
    s.palette = {{255, 0, 0}, {0, 255, 0}};
    // Depth 4 packs two pixels into a byte, the first in the high half, so 0x10 is index 1 and
    // then 0. Depths other than 8 and 4 would need a value of their own.
    s.rows = {Bytes({depth == 8 ? 1 : 0x10})}; // index 1 in the first pixel
    if (trns)
        s.trns = Bytes({0x80});
    return s;
}

PngLayout WithAlpha(int colorType, int depth)
{
    PngLayout s;
    s.colorType = colorType;
    s.bitDepth = depth;
    const int channels = colorType == 4 ? 2 : 4;
    // RGBA at 16 bits gives 4 * 16 / 8 = 8 bytes, grey with alpha at 8 bits gives 2. Filling with
    // 0x7F makes the alpha neither clear nor opaque.
    s.rows = {QByteArray(channels * depth / 8, char(0x7F))};
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PngFactsCase; without it a failure would print the struct's raw bytes.
void PrintTo(const PngFactsCase &c, std::ostream *out) { *out << c.name; }

class PngFacts : public ::testing::TestWithParam<PngFactsCase> {};

TEST_P(PngFacts, HeaderAndTransparencyAreRead)
{
    const PngFactsCase &c = GetParam();
    const TPicture picture = TPicture::FromData(Build(c.layout));
    ASSERT_FALSE(picture.Empty());
    EXPECT_TRUE(picture.IsPng);
    EXPECT_EQ(picture.PngColorType, c.layout.colorType);
    EXPECT_EQ(picture.PngBitDepth, c.layout.bitDepth);
    EXPECT_EQ(picture.PngTransparency, c.transparency);
    EXPECT_EQ(!picture.PngIndexed.isNull(), c.indexedCopy);
    EXPECT_NE(picture.Image.format(), QImage::Format_Indexed8) << "the picture itself holds colour pixels";
}

// A single transparent colour counts as bit transparency, an alpha channel or a palette's tRNS as
// partial. Only the 8-bit palettes expect an indexed copy. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Picture, PngFacts,
    ::testing::Values(PngFactsCase{"grey", Grey(8, false), TPngTransparency::ptNone, false},
                      PngFactsCase{"grey_trns", Grey(8, true), TPngTransparency::ptBitTransparency, false},
                      PngFactsCase{"grey16_trns", Grey(16, true), TPngTransparency::ptBitTransparency, false},
                      PngFactsCase{"rgb", Rgb(false), TPngTransparency::ptNone, false},
                      PngFactsCase{"rgb_trns", Rgb(true), TPngTransparency::ptBitTransparency, false},
                      PngFactsCase{"palette", Palette(8, false), TPngTransparency::ptNone, true},
                      PngFactsCase{"palette_trns", Palette(8, true), TPngTransparency::ptPartialTransparency, true},
                      PngFactsCase{"palette4_trns", Palette(4, true), TPngTransparency::ptPartialTransparency, false},
                      PngFactsCase{"grey_alpha", WithAlpha(4, 8), TPngTransparency::ptPartialTransparency, false},
                      PngFactsCase{"rgba", WithAlpha(6, 8), TPngTransparency::ptPartialTransparency, false},
                      PngFactsCase{"rgba16", WithAlpha(6, 16), TPngTransparency::ptPartialTransparency, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Picture, IndexedCopyKeepsPaletteWithTrnsAlpha)
{
    const TPicture picture = TPicture::FromData(Build(Palette(8, true)));
    ASSERT_EQ(picture.PngIndexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.PngIndexed.pixelIndex(0, 0), 1);
    EXPECT_EQ(picture.PngIndexed.color(0), qRgba(255, 0, 0, 0x80));
    EXPECT_EQ(picture.PngIndexed.color(1), qRgba(0, 255, 0, 255)) << "entries past the tRNS list are opaque";
}

TEST(Picture, OtherFormatsAreNotPng)
{
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "BMP"));

    const TPicture picture = TPicture::FromData(bmp);
    ASSERT_FALSE(picture.Empty());
    EXPECT_FALSE(picture.IsPng);
    EXPECT_EQ(picture.PngColorType, -1);
    EXPECT_EQ(picture.Image.size(), QSize(3, 2));
    EXPECT_EQ(picture.Image.pixel(2, 1), qRgb(10, 20, 30));
}

TEST(Picture, BadInputGivesAnEmptyPicture)
{
    QByteArray truncated = RgbaRow({1, 2, 3, 4});
    // IEND takes 12 bytes and the CRC of IDAT 4, so the other 14 are cut from the pixel data chunk
    // itself.
    truncated.chop(30);
    // A header promising 60000 x 60000 pixels: refused by the allocation limit.
    PngLayout huge;
    // At 4 bytes a pixel that is 14.4 GB, though the file holds only 4 bytes of row data.
    huge.width = 60000;
    huge.height = 60000;
    huge.rows = {QByteArray(4, '\0')};
    const QList<QByteArray> inputs = {QByteArray(), QByteArray("not a picture"), truncated, Build(huge)};
    for (const QByteArray &input : inputs) {
        const TPicture picture = TPicture::FromData(input);
        EXPECT_TRUE(picture.Empty()) << input.left(16).toHex().constData();
        // This must hold for the last two inputs as well, which do begin with a PNG signature.
        EXPECT_FALSE(picture.IsPng);
    }
}

TEST(Picture, FromFileReadsAndMissingFileIsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(RgbaRow({9, 8, 7, 255, 1, 2, 3, 0}));
    file.close();

    const TPicture picture = TPicture::FromFile(path);
    EXPECT_TRUE(picture.IsPng);
    EXPECT_EQ(picture.Image.size(), QSize(2, 1));
    EXPECT_TRUE(TPicture::FromFile(dir.filePath(QStringLiteral("missing.png"))).Empty());
}

TEST(Picture, FromImageWrapsABitmap)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(0, 0, 0, 0));
    const TPicture picture = TPicture::FromImage(image);
    EXPECT_FALSE(picture.IsPng);
    EXPECT_EQ(picture.Image, image);
    EXPECT_TRUE(TPicture::FromImage(QImage()).Empty());
}

// Building the picture straight from an image must give what saving it as a PNG and
// reading that back gives: the same facts, format and pixels.
TEST(Picture, AsPngMatchesThePngRoundTrip)
{
    QImage translucent(5, 3, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(Qt::transparent);
    // Alpha runs 3, 53, 103, 153, 203 between fully transparent rows. Premultiplied storage rounds
    // colours coarsely at low alpha, so this row shows whether AsPng converts pixels just as the
    // round trip does.
    for (int x = 0; x < 5; ++x)
        translucent.setPixelColor(x, 1, QColor(200, 40 * x, 90, 50 * x + 3));
    // This format has no alpha channel, so the pair covers pictures with and without one.
    QImage opaque(4, 2, QImage::Format_RGB32);
    opaque.fill(QColor(10, 200, 30));
    opaque.setPixelColor(1, 1, QColor(250, 0, 128));
    for (const QImage &image : {translucent, opaque}) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
        const TPicture expected = TPicture::FromData(png);
        const TPicture picture = TPicture::AsPng(image);
        EXPECT_EQ(picture.IsPng, expected.IsPng);
        EXPECT_EQ(picture.PngColorType, expected.PngColorType);
        EXPECT_EQ(picture.PngBitDepth, expected.PngBitDepth);
        EXPECT_EQ(picture.PngTransparency, expected.PngTransparency);
        EXPECT_EQ(picture.Image.format(), expected.Image.format());
        EXPECT_EQ(picture.Image, expected.Image);
    }
}

} // namespace
