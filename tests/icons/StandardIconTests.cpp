#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QRegion>

#include "controls/icons/Lumo.StandardIcons.h"
#include "platform/Colors.h"

using namespace lumo;
using plat::TColor;

namespace {

constexpr TColor kTransparent = -1; // marker for "nothing drawn"

QImage Render(CStandardIcon &icon)
{
    // Painting may square the control first, so the image is sized afterwards.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    icon.render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage image(icon.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    icon.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

TColor At(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.alpha() == 0 ? kTransparent : plat::FromQColor(c);
}

QRect BoundsOf(const QImage &image, TColor color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Everything drawn over the background inside area, the glyph's smoothed edge included
// (as a font's tight bounding box counts it).
QRect InkBounds(const QImage &image, const QRegion &area, TColor background)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (area.contains(QPoint(x, y)) && At(image, x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int CountOf(const QImage &image, TColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += At(image, x, y) == color ? 1 : 0;
    return count;
}

struct IconAt40 : ::testing::Test {
    void SetUp() override { icon.resize(40, 40); }
    CStandardIcon icon;
};

} // namespace

TEST(StandardIconDefaults, SixtySquareCheckmarkWithTenPercentPen)
{
    CStandardIcon icon;
    EXPECT_EQ(icon.size(), QSize(60, 60));
    EXPECT_EQ(icon.SelectedIcon(), ciconCheckmark);
    EXPECT_TRUE(icon.Proportional());
    EXPECT_EQ(icon.PenWidth(), 10);
    EXPECT_EQ(icon.Version(), "1.1");
}

struct DiscCase {
    LumoIconType icon;
    TColor pen;
    TColor fill;
};
void PrintTo(const DiscCase &c, std::ostream *os) { *os << "icon" << int(c.icon); }

class DiscIcons : public ::testing::TestWithParam<DiscCase> {};

// At 40 x 40 with PenWidth 10 the pen is 4 wide, centred on a disc inset by 2: the
// outline covers rows 0..3 at the top, the fill starts at row 4.
TEST_P(DiscIcons, FourPixelOutlineAroundFilledDiscInsetByTwo)
{
    CStandardIcon icon;
    icon.resize(40, 40);
    icon.SetIcon(GetParam().icon);
    const QImage image = Render(icon);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(At(image, 20, y), GetParam().pen) << "row " << y;
    EXPECT_EQ(At(image, 20, 4), GetParam().fill);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(image, x, 20), GetParam().pen) << "column " << x;
    EXPECT_EQ(At(image, 4, 20), GetParam().fill);
    EXPECT_EQ(At(image, 1, 1), kTransparent); // outside the disc the parent shows
    EXPECT_EQ(At(image, 38, 38), kTransparent);
}

INSTANTIATE_TEST_SUITE_P(Colours, DiscIcons,
                         ::testing::Values(DiscCase{ciconCheckmark, 0x16F900, 0x00E900},
                                           DiscCase{ciconError, 0x030085, 0x240EFF},
                                           DiscCase{ciconQuestion, 0xFF1100, 0xFF3E13},
                                           DiscCase{ciconInformation, 0xFF1100, 0xFF3E13}));

TEST_F(IconAt40, CheckMarkRunsThroughItsThreeCorners)
{
    const QImage image = Render(icon);
    // Corners (8, 21), (16, 28), (29, 11); white lines 4 pixels wide.
    EXPECT_EQ(At(image, 9, 21), plat::clWhite);
    EXPECT_EQ(At(image, 16, 27), plat::clWhite);
    EXPECT_EQ(At(image, 28, 12), plat::clWhite);
    EXPECT_EQ(At(image, 22, 20), plat::clWhite); // on the long stroke
    EXPECT_EQ(At(image, 12, 14), 0x00E900);       // above the short stroke: fill
    EXPECT_EQ(At(image, 24, 28), 0x00E900);       // below the long stroke: fill
}

TEST_F(IconAt40, CrossJoinsThirdsOfTheControl)
{
    icon.SetIcon(ciconError);
    const QImage image = Render(icon);
    // a = c = 13: lines (13, 13)-(27, 27) and (27, 13)-(13, 27).
    EXPECT_EQ(At(image, 20, 20), plat::clWhite);
    EXPECT_EQ(At(image, 14, 14), plat::clWhite);
    EXPECT_EQ(At(image, 26, 14), plat::clWhite);
    EXPECT_EQ(At(image, 14, 26), plat::clWhite);
    EXPECT_EQ(At(image, 20, 12), 0x240EFF); // between the arms
    EXPECT_EQ(BoundsOf(image, plat::clWhite).intersected(QRect(0, 0, 10, 40)), QRect());
}

TEST_F(IconAt40, QuestionAndInformationGlyphsAreCentredAndLarge)
{
    for (LumoIconType kind : {ciconQuestion, ciconInformation}) {
        icon.SetIcon(kind);
        const QRect glyph = BoundsOf(Render(icon), plat::clWhite);
        ASSERT_FALSE(glyph.isEmpty()) << int(kind);
        EXPECT_NEAR(glyph.center().x(), 19.5, 1.5) << int(kind);
        EXPECT_NEAR(glyph.center().y(), 19.5, 3.0) << int(kind);
        // A 22-point glyph (29 pixels) stands about 20 pixels tall.
        EXPECT_GE(glyph.height(), 17) << int(kind);
        EXPECT_LE(glyph.height(), 24) << int(kind);
    }
}

// The triangle's base is a 4-pixel black line (rows 36..39); its inside is yellow and
// the bold "!" stands in its lower middle.
TEST_F(IconAt40, WarningTriangleWithFourPixelBorderAndMark)
{
    icon.SetIcon(ciconWarning);
    const QImage image = Render(icon);
    EXPECT_EQ(At(image, 20, 35), 0x00F6FF);
    for (int y = 36; y < 40; ++y)
        EXPECT_EQ(At(image, 10, y), plat::clBlack) << "row " << y;
    EXPECT_EQ(At(image, 20, 1), plat::clBlack);   // apex at (20, 2)
    EXPECT_EQ(At(image, 3, 10), kTransparent);    // beside the triangle
    const QRect mark = BoundsOf(image.copy(16, 14, 8, 21), plat::clBlack).translated(16, 14);
    ASSERT_FALSE(mark.isEmpty());
    EXPECT_NEAR(mark.center().x(), 19.5, 1.5);
    EXPECT_NEAR(mark.center().y(), 23.5, 3.0); // around Trunc(40 / 1.7) = 23
}

// The ink height of a glyph in bold "Segoe UI" of the given size, as the icon draws it.
int GlyphInkHeight(const QString &glyph, int points)
{
    plat::TFont font;
    font.Name = QStringLiteral("Segoe UI");
    font.Bold = true;
    font.SetSize(points);
    return QFontMetrics(font.ToQFont()).tightBoundingRect(glyph).height();
}

// At 40 x 40 the "?" and "i" are drawn at 22 points, the "!" at 16.
TEST_F(IconAt40, GlyphSizes)
{
    // Only the glyph: inside the disc's fill, or inside the triangle's outline.
    const QRegion insideDisc(QRect(6, 6, 28, 28), QRegion::Ellipse);
    const QRegion insideTriangle(QRect(16, 14, 8, 22));
    struct Case {
        LumoIconType icon;
        const char *glyph;
        QRegion area;
        TColor background;
        int points;
    };
    for (const Case &c : {Case{ciconQuestion, "?", insideDisc, 0xFF3E13, 22},
                          Case{ciconInformation, "i", insideDisc, 0xFF3E13, 22},
                          Case{ciconWarning, "!", insideTriangle, 0x00F6FF, 16}}) {
        SCOPED_TRACE(c.glyph);
        icon.SetIcon(c.icon);
        const QRect ink = InkBounds(Render(icon), c.area, c.background);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.height(), GlyphInkHeight(QString::fromLatin1(c.glyph), c.points), 1);
    }
}

TEST(StandardIconStar, PentagonCornersFromTopPointAndSide)
{
    const TPent p = CStandardIcon::MakePent(20, 2, 22);
    const TPent expected = {QPoint(20, 2), QPoint(3, 14), QPoint(9, 35), QPoint(31, 35), QPoint(37, 14)};
    EXPECT_EQ(p, expected);
    const TPent inner = CStandardIcon::MakePent(20, 3, 20);
    const TPent expectedInner = {QPoint(20, 3), QPoint(4, 14), QPoint(10, 33), QPoint(30, 33), QPoint(36, 14)};
    EXPECT_EQ(inner, expectedInner);
}

TEST_F(IconAt40, StarFillsItsCentreWithAnOrangeRim)
{
    icon.SetIcon(ciconStar);
    const QImage image = Render(icon);
    constexpr TColor fill = 0x00FFFF, rim = 0x01BAF8;
    // Nothing above the top point (20, 2). The point is sharper than a pixel: the first
    // pixel centres inside the star lie in row 4, and they are rim, since the inner
    // star starts one pixel lower.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(image, x, y), kTransparent) << x << "," << y;
    EXPECT_EQ(At(image, 20, 4), rim);
    EXPECT_EQ(At(image, 19, 4), rim);
    EXPECT_EQ(At(image, 20, 5), fill);
    // The inner pentagon is filled too (winding fill).
    EXPECT_EQ(At(image, 20, 20), fill);
    // Left point: rim at the tip, fill inside.
    EXPECT_EQ(At(image, 4, 14), rim);
    EXPECT_EQ(At(image, 8, 14), fill);
    EXPECT_EQ(At(image, 20, 36), kTransparent);
}

TEST(StandardIconStar, WithoutBorderOnlyTheFillColour)
{
    QImage image = plat::MakeBitmap(40, 40);
    {
        plat::TCanvas canvas(image);
        CStandardIcon::MakeStar(canvas, 20, 2, 22, 0x00FFFF, 0, 0x01BAF8);
    }
    EXPECT_TRUE(BoundsOf(image, 0x01BAF8).isEmpty());
    EXPECT_EQ(At(image, 20, 20), 0x00FFFF);
    EXPECT_EQ(At(image, 4, 14), 0x00FFFF);
}

TEST(StandardIconSize, ProportionalSquaresToTheSmallerSideAtFirstPaint)
{
    CStandardIcon icon;
    icon.resize(40, 60);
    EXPECT_EQ(icon.size(), QSize(40, 60)); // nothing before the paint
    const QImage image = Render(icon);
    EXPECT_EQ(icon.size(), QSize(40, 40));
    EXPECT_EQ(At(image, 12, 30), 0x00E900);
    EXPECT_EQ(At(image, 20, 39), kTransparent);

    icon.resize(70, 50);
    Render(icon);
    EXPECT_EQ(icon.size(), QSize(50, 50));
}

TEST(StandardIconSize, WithoutProportionalTheDiscBecomesAnEllipse)
{
    CStandardIcon icon;
    icon.SetProport(false);
    icon.resize(40, 60);
    const QImage image = Render(icon);
    EXPECT_EQ(icon.size(), QSize(40, 60));
    EXPECT_EQ(At(image, 20, 50), 0x00E900); // below a 40-pixel circle, inside the ellipse
    EXPECT_EQ(At(image, 20, 58), 0x16F900); // the bottom outline
    EXPECT_EQ(At(image, 2, 10), kTransparent);
}

TEST_F(IconAt40, PenWidthZeroDrawsAThinOutlineWithoutInset)
{
    icon.SetWid(0);
    const QImage image = Render(icon);
    EXPECT_EQ(At(image, 20, 0), 0x16F900);
    EXPECT_EQ(At(image, 20, 1), 0x00E900);
    EXPECT_EQ(At(image, 0, 20), 0x16F900);
    EXPECT_EQ(At(image, 1, 20), 0x00E900);
}

TEST_F(IconAt40, NoIconDrawsNothingOrOnlyTheBackground)
{
    icon.SetIcon(ciconNone);
    EXPECT_EQ(CountOf(Render(icon), kTransparent), 40 * 40);

    icon.SetColor(0x123456);
    icon.SetParentBackground(false);
    EXPECT_EQ(CountOf(Render(icon), 0x123456), 40 * 40);
}

TEST(StandardIconBackground, ParentColourFillsWhenParentBackgroundIsOff)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, plat::ToQColor(0x203040));
    parent.setPalette(palette);
    CStandardIcon icon(&parent);
    icon.resize(40, 40);
    icon.SetParentBackground(false);
    const QImage image = Render(icon);
    EXPECT_EQ(At(image, 0, 39), 0x203040);
    EXPECT_EQ(At(image, 12, 30), 0x00E900);
}

// Switching ParentColor off keeps the colour last taken from the parent.
TEST(StandardIconBackground, ParentColourOffKeepsTheParentsColour)
{
    QWidget parent;
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, plat::ToQColor(0x00C000));
    parent.setPalette(palette);
    CStandardIcon icon(&parent);
    icon.resize(40, 40);
    icon.SetParentBackground(false);
    icon.SetParentColor(false);
    EXPECT_EQ(icon.Color(), 0x00C000);
    EXPECT_EQ(At(Render(icon), 0, 39), 0x00C000);
    palette.setColor(QPalette::Window, plat::ToQColor(0x203040));
    parent.setPalette(palette);
    EXPECT_EQ(icon.Color(), 0x00C000) << "no longer follows the parent";
}

// On screen, changes paint over the current picture at once; only a change to or
// from the warning, the star or no icon starts again from the background.
class OnScreenIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(100, 100);
        icon = new CStandardIcon(&window);
        icon->resize(40, 40);
        window.show();
        QApplication::processEvents();
    }
    QWidget window;
    CStandardIcon *icon = nullptr;
};

TEST_F(OnScreenIcon, DiscToTriangleClearsTheDiscFirst)
{
    icon->SetIcon(ciconError);
    EXPECT_EQ(At(Render(*icon), 8, 10), 0x240EFF);
    icon->SetIcon(ciconWarning);
    const QImage image = Render(*icon);
    EXPECT_EQ(At(image, 8, 10), kTransparent);
    EXPECT_EQ(At(image, 25, 30), 0x00F6FF);
}

TEST_F(OnScreenIcon, StarToDiscAndNoneClearToo)
{
    icon->SetIcon(ciconStar);
    icon->SetIcon(ciconNone);
    EXPECT_EQ(CountOf(Render(*icon), kTransparent), 40 * 40);
    icon->SetIcon(ciconQuestion);
    EXPECT_EQ(At(Render(*icon), 20, 20), plat::clWhite);
}

TEST(StandardIconVisibility, HiddenControlDrawsNothing)
{
    CStandardIcon icon;
    icon.resize(40, 40);
    icon.hide();
    icon.SetIcon(ciconError);
    EXPECT_EQ(CountOf(Render(icon), kTransparent), 40 * 40);
}
