/*
 * Checks picture conversion and drawing on small images: PNG data to premultiplied bitmaps, smooth
 * drawing with opacity, fitting a font size to a box and horizontal gradients. The PNG tests build
 * their input bytes from a layout, load them as a picture and compare the resulting pixels. The
 * drawing tests paint onto an in-memory target and read it back, so they also cover the bitmaps
 * kept between draws and their use from several threads. Font expectations are measured on the
 * running machine, since text extents depend on its fonts.
 */
#include <gtest/gtest.h>

#include <future>
#include <utility>
#include <vector>

#include "lib/Lumo.Graphics.h"
#include "platform/FontAnswers.h"
#include "tests/platform/PngFixtures.h"

using namespace lumo;
using namespace pngfixture;
using plat::TPicture;

namespace {

// The four bytes of a premultiplied pixel in the order blue, green, red, alpha.
struct Bgra {
    // Plain ints, so that a failure message prints numbers; a byte type would be streamed as a
    // character.
    int b, g, r, a;
    bool operator==(const Bgra &) const = default;
};
std::ostream &operator<<(std::ostream &out, const Bgra &p)
{
    return out << "(" << p.b << "," << p.g << "," << p.r << "," << p.a << ")";
}
// Reads the stored 32-bit value of the first row directly, so the premultiplied bytes are seen as
// they are, whereas pixelColor would divide the alpha out again. The bitmap must have a 32-bit
// format and x must lie inside it.
Bgra PixelAt(const QImage &bitmap, int x)
{
    const QRgb p = reinterpret_cast<const QRgb *>(bitmap.constScanLine(0))[x];
    return {qBlue(p), qGreen(p), qRed(p), qAlpha(p)};
}

struct PremultiplyCase {
    // Also becomes the suffix of the test's name, so it must be unique and use only letters,
    // digits and underscores.
    const char *name;
    QByteArray png;
    QList<Bgra> expected;
};

// The row holds palette indices, so each entry appears once. Entry 2, the colour (3, 131, 200) at
// alpha 128, gives blue 200 * 128 / 255 = 100.4, cut to 100.
PngLayout PaletteWithTrns()
{
    PngLayout s;
    s.width = 4;
    s.colorType = 3;
    s.palette = {{255, 0, 0}, {0, 0, 255}, {3, 131, 200}, {10, 20, 30}};
    s.trns = Bytes({0, 128, 128}); // entry 3 has no alpha: opaque
    s.rows = {Bytes({0, 1, 2, 3})};
    return s;
}

// The row holds pairs of grey and alpha. The last pair, 77 at alpha 0, must end as all zeros: no
// colour may survive in a fully transparent pixel.
PngLayout GreyAlpha()
{
    PngLayout s;
    s.width = 3;
    s.colorType = 4;
    s.rows = {Bytes({200, 128, 3, 128, 77, 0})};
    return s;
}

// GoogleTest finds this by its name and signature and uses it instead of dumping the bytes of the
// struct.
void PrintTo(const PremultiplyCase &c, std::ostream *out) { *out << c.name; }

class PngPremultiply : public ::testing::TestWithParam<PremultiplyCase> {};

TEST_P(PngPremultiply, BytesAreMultipliedByAlphaAndTruncated)
{
    const PremultiplyCase &c = GetParam();
    QImage bitmap;
    PngToBitmap(bitmap, TPicture::FromData(c.png));
    // Both assertions stop the test before PixelAt would read a row of another format or beyond
    // its end.
    ASSERT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(bitmap.width(), c.expected.size());
    for (int x = 0; x < c.expected.size(); ++x)
        EXPECT_EQ(PixelAt(bitmap, x), c.expected[x]) << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, PngPremultiply,
    ::testing::Values(
        // 3 * 128 / 255 = 1.51 and 131 * 128 / 255 = 65.76: truncated, not rounded.
        PremultiplyCase{"rgba",
                        RgbaRow({10, 20, 30, 0, 255, 255, 255, 128, 200, 131, 3, 128, 200, 100, 50, 255}),
                        {{0, 0, 0, 0}, {128, 128, 128, 128}, {1, 65, 100, 128}, {50, 100, 200, 255}}},
        PremultiplyCase{"palette_trns", Build(PaletteWithTrns()),
                        {{0, 0, 0, 0}, {128, 0, 0, 128}, {100, 65, 1, 128}, {30, 20, 10, 255}}},
        PremultiplyCase{"grey_alpha", Build(GreyAlpha()), {{100, 100, 100, 128}, {1, 1, 1, 128}, {0, 0, 0, 0}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Only sources with 8-bit alpha, palette ones included, are multiplied by hand. The four layouts
// here fall outside that for different reasons: 16-bit channels, no alpha, a single transparent
// colour, and palette indices of 4 bits. They must match Qt's own conversion.
TEST(Graphics, PngWithout8BitAlphaGoesThroughPlainConversion)
{
    PngLayout deep;
    deep.width = 1;
    deep.bitDepth = 16;
    deep.rows = {Bytes({3, 3, 131, 131, 200, 200, 128, 128})}; // (3, 131, 200) at alpha 128 in 16 bits
    PngLayout opaque;
    opaque.colorType = 2;
    opaque.width = 2;
    opaque.rows = {Bytes({1, 2, 3, 250, 251, 252})};
    PngLayout keyed = opaque;
    keyed.trns = Bytes({0, 1, 0, 2, 0, 3}); // the colour (1, 2, 3) is transparent

    PngLayout smallPalette;
    smallPalette.colorType = 3;
    smallPalette.bitDepth = 4;
    smallPalette.width = 2;
    smallPalette.palette = {{3, 131, 200}, {255, 255, 255}};
    smallPalette.trns = Bytes({128, 0});
    smallPalette.rows = {Bytes({0x01})}; // indices 0 and 1

    // Equality with Qt's result covers every pixel, but would also hold if both paths happened to
    // agree; the single pixels checked afterwards tell the paths apart.
    for (const PngLayout &layout : {deep, opaque, keyed, smallPalette}) {
        const TPicture png = TPicture::FromData(Build(layout));
        QImage bitmap;
        PngToBitmap(bitmap, png);
        EXPECT_EQ(bitmap, png.Image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    }
    // The 16-bit pixel must not have taken the truncating 8-bit path (which gives 1 and 65).
    QImage bitmap;
    PngToBitmap(bitmap, TPicture::FromData(Build(deep)));
    EXPECT_NE(PixelAt(bitmap, 0), (Bgra{100, 65, 1, 128}));

    PngToBitmap(bitmap, TPicture::FromData(Build(smallPalette)));
    // Index 1 is white with alpha 0, so its colour has to vanish.
    EXPECT_EQ(PixelAt(bitmap, 1), (Bgra{0, 0, 0, 0}));
    EXPECT_NE(PixelAt(bitmap, 0), (Bgra{100, 65, 1, 128})) << "4-bit palettes are converted, not premultiplied by hand";

    PngToBitmap(bitmap, TPicture::FromData(Build(keyed)));
    // The first pixel matches the transparent colour and loses everything; the second differs from
    // it and stays fully opaque.
    EXPECT_EQ(PixelAt(bitmap, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(bitmap, 1), (Bgra{252, 251, 250, 255}));
}

TEST(Graphics, EmptyPngGivesAnEmptyBitmapAndOtherPicturesConvert)
{
    // Starts with a real size, so the test shows that an empty picture clears the bitmap instead
    // of leaving the old one.
    QImage bitmap(5, 5, QImage::Format_RGB32);
    PngToBitmap(bitmap, TPicture());
    EXPECT_EQ(bitmap.size(), QSize(0, 0));

    // This format has no alpha channel, so the converted pixel must come out opaque with its
    // channels unchanged.
    QImage plain(2, 1, QImage::Format_RGB888);
    plain.fill(QColor(9, 8, 7));
    GraphicToBitmap(bitmap, TPicture::FromImage(plain));
    EXPECT_EQ(bitmap.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(PixelAt(bitmap, 1), (Bgra{7, 8, 9, 255}));

    GraphicToBitmap(bitmap, TPicture::FromData(RgbaRow({255, 255, 255, 128})));
    EXPECT_EQ(PixelAt(bitmap, 0), (Bgra{128, 128, 128, 128})) << "PNG pictures take the premultiplying path";
}

// An opaque black 6 x 6 target.
class DrawHighQualityTest : public ::testing::Test {
protected:
    DrawHighQualityTest() : target_(plat::MakeBitmap(6, 6)) { target_.fill(Qt::black); }
    // The canvas lives only for this call, so painting has ended by the time a test reads target_.
    void Draw(const TPicture &picture, const plat::TRect &rect, uint8_t opacity)
    {
        plat::TCanvas canvas(target_);
        DrawHighQuality(canvas, rect, picture, opacity);
    }
    // Two equal pixels, so stretching blends like with like and the colour stays uniform across
    // the target.
    static TPicture White(int alpha)
    {
        return TPicture::FromData(RgbaRow({255, 255, 255, alpha, 255, 255, 255, alpha}));
    }
    QImage target_;
};

TEST_F(DrawHighQualityTest, EmptyPictureDrawsNothing)
{
    const QImage before = target_;
    Draw(TPicture(), plat::Rect(0, 0, 6, 6), 255);
    // A picture that does hold an image, but one of zero width, counts as empty too.
    Draw(TPicture::FromImage(QImage(0, 3, QImage::Format_ARGB32)), plat::Rect(0, 0, 6, 6), 255);
    EXPECT_EQ(target_, before);
}

// On black the grey equals the combined alpha: 128 at opacity 100 gives 128 * 100 / 255 = 50.2. A
// difference of one is allowed for rounding, and opacity 0 leaves the target black.
TEST_F(DrawHighQualityTest, OpacityScalesThePicturesOwnAlpha)
{
    struct Case {
        int alpha;
        uint8_t opacity;
        int expectedGrey;
    };
    const Case cases[] = {{255, 255, 255}, {255, 100, 100}, {128, 255, 128}, {128, 100, 50}, {255, 0, 0}};
    for (const Case &c : cases) {
        target_.fill(Qt::black);
        Draw(White(c.alpha), plat::Rect(0, 0, 6, 6), c.opacity);
        const QColor centre = target_.pixelColor(3, 3);
        EXPECT_NEAR(centre.red(), c.expectedGrey, 1) << "alpha " << c.alpha << " opacity " << int(c.opacity);
        EXPECT_EQ(centre.red(), centre.blue());
    }
}

// The rectangle from (1, 2) to (5, 4) covers columns 1 to 4 and rows 2 to 3. The values are
// compared exactly, so smoothing may neither spill over the edges nor weaken the pixels just
// inside them.
TEST_F(DrawHighQualityTest, ScalesIntoTheHalfOpenRectangleOnly)
{
    Draw(White(255), plat::Rect(1, 2, 5, 4), 255);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 2 && y < 4;
            EXPECT_EQ(target_.pixelColor(x, y).red(), inside ? 255 : 0) << x << "," << y;
        }
}

// Bitmaps of pictures drawn before are kept for their next draw; a picture that
// changed, or another picture, never draws with a kept bitmap.
TEST_F(DrawHighQualityTest, EveryDrawShowsThePictureAsItIsNow)
{
    const auto centreAfterDrawing = [&](const TPicture &picture) {
        // Clearing first means that a draw which does nothing leaves black and cannot pass on the
        // previous picture's pixels.
        target_.fill(Qt::black);
        Draw(picture, plat::Rect(0, 0, 6, 6), 255);
        return target_.pixelColor(3, 3);
    };
    TPicture red = TPicture::FromData(RgbaRow({255, 0, 0, 255}));
    const TPicture green = TPicture::FromData(RgbaRow({0, 255, 0, 255}));
    const TPicture blue = TPicture::FromData(RgbaRow({0, 0, 255, 255}));
    EXPECT_EQ(centreAfterDrawing(red), QColor(Qt::red));
    EXPECT_EQ(centreAfterDrawing(green), QColor(Qt::green));
    EXPECT_EQ(centreAfterDrawing(blue), QColor(Qt::blue)); // more pictures than are kept
    EXPECT_EQ(centreAfterDrawing(red), QColor(Qt::red));
    // The picture object stays the same and only its pixels change, so a kept bitmap must be tied
    // to the content and not just to the object.
    red.Image.setPixel(0, 0, qRgba(255, 255, 255, 255)); // changed in place
    EXPECT_EQ(centreAfterDrawing(red), QColor(Qt::white));
    // Starts as a copy of the changed picture, then gets a new image; 255 at alpha 128 over black
    // leaves a red of 128.
    TPicture halfRed = red;
    halfRed.Image = TPicture::FromData(RgbaRow({255, 0, 0, 128})).Image;
    EXPECT_EQ(centreAfterDrawing(halfRed).red(), 128); // another image in the same picture
}

// Other threads convert pictures ahead of their draws (and drop kept ones) while
// this one draws: every draw still shows its own picture.
TEST_F(DrawHighQualityTest, PicturesPreparedOnOtherThreadsDrawAsThemselves)
{
    // The threads hold references into this vector. It is declared before the futures and so
    // destroyed after them, and a future from std::async waits for its thread when destroyed. A
    // failed assertion that leaves the test early therefore cannot pull the pictures away from a
    // running thread.
    const std::vector<std::pair<TPicture, QColor>> pictures = {
        {TPicture::FromData(RgbaRow({255, 0, 0, 255})), Qt::red},
        {TPicture::FromData(RgbaRow({0, 255, 0, 255})), Qt::green},
        {TPicture::FromData(RgbaRow({0, 0, 255, 255})), Qt::blue},
        {TPicture::FromData(RgbaRow({255, 255, 255, 255})), Qt::white},
    };
    constexpr int kRounds = 200;
    std::vector<std::future<void>> preparers;
    for (const auto &[picture, colour] : pictures)
        preparers.push_back(std::async(std::launch::async, [&picture] {
            for (int round = 0; round < kRounds; ++round)
                PrepareToDraw(picture);
        }));
    // Draws run in the same period as the preparations, cycling through four pictures, so a bitmap
    // may be stored or dropped between any two of them.
    for (int round = 0; round < kRounds; ++round)
        for (const auto &[picture, colour] : pictures) {
            target_.fill(Qt::black);
            Draw(picture, plat::Rect(0, 0, 6, 6), 255);
            ASSERT_EQ(target_.pixelColor(3, 3), colour) << "round " << round;
        }
    // Besides waiting, get rethrows an exception from the thread, which would otherwise be lost.
    for (std::future<void> &preparer : preparers)
        preparer.get();
}

TEST_F(DrawHighQualityTest, TransparentEdgesBlendWithoutDarkFringes)
{
    // Red at half alpha over white: premultiplied drawing gives (255, 127, 127).
    target_.fill(Qt::white);
    // Premultiplied red is 128, and the white beneath contributes 255 - 128 = 127 to each channel:
    // red reaches 255, green and blue 127. Applying alpha twice would leave red near 191, the dark
    // fringe.
    Draw(TPicture::FromData(RgbaRow({255, 0, 0, 128})), plat::Rect(0, 0, 6, 6), 255);
    const QColor centre = target_.pixelColor(3, 3);
    EXPECT_EQ(centre.red(), 255);
    EXPECT_NEAR(centre.green(), 127, 1);
    EXPECT_NEAR(centre.blue(), 127, 1);
}

class FitFontToBoxTest : public ::testing::Test {
protected:
    FitFontToBoxTest() : image_(plat::MakeBitmap(4, 4)), canvas_(image_) {}
    // Measures on a canvas of its own with a copy of the font, so asking for an extent never
    // changes canvas_.Font, which the tests check afterwards.
    QSize ExtentAt(int size)
    {
        QImage scratch = plat::MakeBitmap(1, 1);
        plat::TCanvas measure(scratch);
        measure.Font = canvas_.Font;
        measure.Font.SetSize(size);
        return measure.TextExtent(kText);
    }
    const QString kText = QStringLiteral("Glimmora");
    QImage image_;
    // Declared after image_, which must exist before the canvas is built on it.
    plat::TCanvas canvas_;
};

TEST_F(FitFontToBoxTest, EmptyTextReturnsZeroAndKeepsTheFont)
{
    canvas_.Font.Height = -17;
    EXPECT_EQ(FitFontToBox(canvas_, QString(), 100, 100), 0);
    EXPECT_EQ(canvas_.Font.Height, -17);
}

// Size 1 is the lower limit: it is returned and set even though the text does not fit.
TEST_F(FitFontToBoxTest, BoxTooSmallForAnySizeGivesOne)
{
    EXPECT_EQ(FitFontToBox(canvas_, kText, 1, 1), 1);
    EXPECT_EQ(canvas_.Font.Height, plat::FontSizeToHeight(1));
}

TEST_F(FitFontToBoxTest, GrowsWhileStrictlyInsideThenShrinksUntilItFits)
{
    const QSize at20 = ExtentAt(20), at8 = ExtentAt(8), at60 = ExtentAt(60);
    // The expected sizes rest on these steps. Size 19 must be smaller than 20 both ways to lie
    // strictly inside at20. Size 61 must be wider than 60, because then it at least touches a box
    // one pixel wider than at60 and growth stops.
    ASSERT_LT(ExtentAt(19).width(), at20.width());
    ASSERT_LT(ExtentAt(19).height(), at20.height());
    ASSERT_LT(at60.width(), ExtentAt(61).width());
    struct Case {
        QSize box;
        int expected;
    };
    const Case cases[] = {
        {at20, 19},                    // touching at 20 stops the growth; 19 fits strictly
        {at20 + QSize(1, 1), 20},      // strictly inside at 20
        {at8, 8},                      // no room at 11: shrink from 10 to the first size that fits
        {QSize(at20.width(), 100000), 19}, // the width alone limits
        {QSize(100000, at20.height()), 19}, // the height alone limits
        {at60 + QSize(1, 1), 60},      // far above the start size
    };
    // The cases share one canvas, whose font keeps the size of the case before; the expected
    // results hold only if each search starts from the same size regardless.
    for (const Case &c : cases) {
        EXPECT_EQ(FitFontToBox(canvas_, kText, c.box.width(), c.box.height()), c.expected)
            << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(canvas_.Font.Height, plat::FontSizeToHeight(c.expected));
    }
}

// A fitted size is remembered for the next run; a remembered size is taken without
// measuring, and one that is not a size is measured again.
TEST_F(FitFontToBoxTest, SizesAreRememberedAndTakenBack)
{
    plat::TFontAnswers known;
    plat::InstallFontAnswers(&known); // until it goes, at the test's end
    const QSize at30 = ExtentAt(30) + QSize(1, 1);
    canvas_.Font.Name = QStringLiteral("Tahoma"); // keys of this test only
    // Not assumed to be 30, because the box was measured before the font name changed; the later
    // cases compare with whatever size was found here.
    const int found = FitFontToBox(canvas_, kText, at30.width(), at30.height());
    EXPECT_EQ(known.Find(FittedSizeKey(canvas_.Font, kText, at30.width(), at30.height())), QString::number(found));

    struct Case {
        const char *name;
        QString remembered;
        int expected;
    };
    const Case cases[] = {
        {"a remembered size", QStringLiteral("17"), 17},
        {"not a number", QStringLiteral("x"), found},
        {"no size", QStringLiteral("0"), found},
    };
    // Each round overwrites the answer under the same key. The 17 must come back although
    // measuring gives another size, which shows that it was taken as it stands, while x and 0 must
    // lead back to the measured size.
    for (const Case &c : cases) {
        known.Remember(FittedSizeKey(canvas_.Font, kText, at30.width(), at30.height()), c.remembered);
        EXPECT_EQ(FitFontToBox(canvas_, kText, at30.width(), at30.height()), c.expected) << c.name;
        EXPECT_EQ(canvas_.Font.Height, plat::FontSizeToHeight(c.expected)) << c.name;
    }
}

TEST(GradientFillHorizontal, ColumnsRoundUpFromTheLeftColour)
{
    struct Case {
        int width;
        plat::TColor left, right;
        QList<int> reds; // red of each column; none for a width <= 0
    };
    const Case cases[] = {
        {3, 0x000000, 0x000064, {0, 34, 67}},
        {4, 0x000000, 0x000064, {0, 25, 50, 75}},
        {3, 0x000064, 0x000000, {100, 67, 34}}, // falling: rounds toward the left colour
        {1, 0x000010, 0x0000FF, {16}},
        {0, 0x000000, 0x0000FF, {}},
        {-2, 0x000000, 0x0000FF, {}},
    };
    for (const Case &c : cases) {
        QImage image = plat::MakeBitmap(8, 4);
        image.fill(Qt::blue);
        {
            // The inner scope ends the canvas before the pixels are read from the image.
            plat::TCanvas canvas(image);
            GradientFillHorizontal(canvas, plat::Rect(2, 1, 2 + c.width, 3), c.left, c.right);
            // With a width of zero or less no column is drawn, so there is no last colour to
            // compare; at -2 the rectangle's right edge even lies left of its start.
            if (!c.reds.isEmpty()) {
                EXPECT_EQ(canvas.Pen.Color, plat::RGB(c.reds.last(), 0, 0)) << "the pen keeps the last colour";
            }
        }
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 4; ++y) {
                // Maps x back to a column of the gradient; everything outside the columns and rows
                // 1 to 2 must still be the blue background.
                const int column = x - 2;
                const bool drawn = column >= 0 && column < c.reds.size() && y >= 1 && y < 3;
                const QColor expected = drawn ? QColor(c.reds[column], 0, 0) : QColor(Qt::blue);
                EXPECT_EQ(image.pixelColor(x, y), expected) << "width " << c.width << " at " << x << "," << y;
            }
    }
}

// Both ends are system colours, so the arithmetic needs their real channels: 240 for the face and
// 0 for the text, with the second of two columns halfway at 120, which is 0x78.
TEST(GradientFillHorizontal, SystemColoursAreResolved)
{
    QImage image = plat::MakeBitmap(2, 1);
    plat::TCanvas canvas(image);
    GradientFillHorizontal(canvas, plat::Rect(0, 0, 2, 1), plat::clBtnFace, plat::clWindowText);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xF0F0F0);
    EXPECT_EQ(canvas.Pixel(1, 0), 0x787878); // 240 + Ceil(-120)
}

} // namespace
