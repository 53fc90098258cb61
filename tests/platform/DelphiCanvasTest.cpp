/*
 * Pins down the rounding of the arithmetic helpers, the exact pixels the canvas paints, and the
 * text extents it reports. The pixel tests draw on a small white image inside an inner block and
 * then compare every pixel with the expected shape, so a missing pixel fails as well as an extra
 * one. The extent test compares the canvas with font metrics computed separately.
 */
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "platform/Canvas.h"
#include "platform/Delphi.h"

using namespace plat;

namespace {

TEST(DelphiArithmetic, RoundHalvesToEvenTruncAndCeil)
{
    struct Case {
        double value;
        int64_t round, trunc, ceil;
    };
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while -2.7 rounds
    // to -3. Trunc cuts toward zero and Ceil goes up, so both turn -2.7 into -2.
    const Case cases[] = {
        {2.5, 2, 2, 3},   {3.5, 4, 3, 4},    {0.5, 0, 0, 1},   {1.5, 2, 1, 2},     {-2.5, -2, -2, -2},
        {-3.5, -4, -3, -3}, {2.4999, 2, 2, 3}, {-0.5, 0, 0, 0}, {-2.7, -3, -2, -2}, {7.0, 7, 7, 7},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Round(c.value), c.round) << c.value;
        EXPECT_EQ(Trunc(c.value), c.trunc) << c.value;
        EXPECT_EQ(Ceil(c.value), c.ceil) << c.value;
    }
}

TEST(DelphiArithmetic, MulDivRoundsHalfAwayFromZeroIn64Bits)
{
    struct Case {
        int a, b, c, expected;
    };
    // 5 * 3 / 2 = 7.5 gives 8, and 5 * 1 / -2 = -2.5 gives -3. A zero divisor returns -1 instead
    // of failing. 2147483647 * 2 and 100000 * 100000 do not fit into 32 bits, though their
    // quotients do.
    const Case cases[] = {
        {5, 3, 2, 8},   {-5, 3, 2, -8},      {5, -3, 2, -8}, {-5, -3, 2, 8},
        {5, 1, -2, -3}, {7, 1, 2, 4},        {10, 96, 72, 13}, {9, 96, 72, 12},
        {1, 1, 0, -1},  {2147483647, 2, 2, 2147483647}, {100000, 100000, 100000, 100000}, {1, 1, 3, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

// A small white canvas; painted pixels are read back as colours.
class CanvasRules : public ::testing::Test {
protected:
    CanvasRules() : image_(MakeBitmap(6, 6)) { image_.fill(Qt::white); }
    // Anything but pure white counts as painted, so a faint blended pixel beside a line would be
    // noticed too.
    bool Painted(int x, int y) const { return QColor(image_.pixel(x, y)) != QColor(Qt::white); }
    QImage image_;
};

TEST_F(CanvasRules, FillRectExcludesRightAndBottom)
{
    {
        // The block ends the canvas before the image is read.
        TCanvas canvas(image_);
        canvas.Brush.Color = clRed;
        canvas.FillRect(Rect(1, 1, 3, 4));
    }
    // Rect(1, 1, 3, 4) covers columns 1 and 2 and rows 1 to 3, six pixels in all.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(Painted(x, y), x >= 1 && x < 3 && y >= 1 && y < 4) << x << "," << y;
}

TEST_F(CanvasRules, RectangleOutlineRunsAlongTheInsideOfItsBox)
{
    {
        TCanvas canvas(image_);
        canvas.Pen.Color = clBlue;
        // Without a clear brush the inside could be filled, and its pixels would count as painted.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Rectangle(1, 1, 5, 5);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // Right and bottom are exclusive here as well: the box 1, 1, 5, 5 has its last column
            // and row at 4, which leaves the four pixels from 2 to 3 white.
            const bool inBox = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            const bool edge = inBox && (x == 1 || x == 4 || y == 1 || y == 4);
            EXPECT_EQ(Painted(x, y), edge) << x << "," << y;
        }
}

TEST_F(CanvasRules, LineToStopsBeforeItsEndPoint)
{
    struct Line {
        QPoint from, to;
        QList<QPoint> painted;
    };
    // One line to the right, one upward and one diagonal, so the open end is checked in several
    // directions: from (5,5) to (5,2) the rows 5, 4 and 3 are painted, but not 2.
    const Line lines[] = {
        {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{5, 5}, {5, 2}, {{5, 5}, {5, 4}, {5, 3}}},
        {{0, 1}, {3, 4}, {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const Line &line : lines) {
        // The image is shared by all the lines, so the previous one has to be wiped.
        image_.fill(Qt::white);
        {
            TCanvas canvas(image_);
            canvas.MoveTo(line.from.x(), line.from.y());
            canvas.LineTo(line.to.x(), line.to.y());
            // The pen still moves to the end point it left unpainted, so a following LineTo starts
            // there.
            EXPECT_EQ(canvas.PenPos(), line.to);
        }
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(Painted(x, y), line.painted.contains(QPoint(x, y)))
                    << "line to " << line.to.x() << "," << line.to.y() << " at " << x << "," << y;
    }
}

} // namespace

// Extents are kept per font and text: each font change or other text is measured
// as itself, and the kept answer is what measuring gives.
TEST(CanvasTextExtent, EveryFontAndTextHasItsOwnExtent)
{
    QImage image = plat::MakeBitmap(1, 1);
    plat::TCanvas canvas(image);
    const QString text = QStringLiteral("Generate new image");
    // The reference answer, taken straight from Qt for the same font and text: advance width, and
    // ascent plus descent as height.
    const auto measured = [&](const plat::TFont &font, const QString &shown) {
        const QFontMetrics metrics(font.ToQFont(shown));
        return QSize(metrics.horizontalAdvance(shown), metrics.ascent() + metrics.descent());
    };
    plat::TFont plain;
    plain.Height = -13;
    // Each variant differs from plain in a single property, so an extent kept without regard to
    // that property could be handed to the wrong font.
    plat::TFont taller = plain, bold = plain, italic = plain, other = plain;
    taller.Height = -26;
    bold.Bold = true;
    italic.Italic = true;
    other.Name = QStringLiteral("Segoe MDL2 Assets");
    for (int pass = 0; pass < 2; ++pass) // the second pass answers from what was kept
        for (const plat::TFont &font : {plain, taller, bold, italic, other}) {
            canvas.Font = font;
            EXPECT_EQ(canvas.TextExtent(text), measured(font, text)) << font.Name.toStdString() << font.Height;
            EXPECT_EQ(canvas.TextExtent(QStringLiteral("Go")), measured(font, QStringLiteral("Go")));
        }
    canvas.Font = plain;
    const QSize before = canvas.TextExtent(text);
    // Changes the canvas's own font in place, unlike the loop above, which assigns a whole font.
    canvas.Font.Color = plat::clRed; // the colour does not change the extent
    EXPECT_EQ(canvas.TextExtent(text), before);
    EXPECT_NE(canvas.TextExtent(text + text), before);
}
