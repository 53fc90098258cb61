// On a screen of device pixel ratio 2 (this program runs with QT_SCALE_FACTOR=2) the
// library button and the icon control draw at the screen's resolution: the images
// hold twice the pixels each way, the layout in logical pixels is that of ratio 1,
// and edges are drawn sharp rather than scaled up from the 1x picture.
#include <QSet>
#include <functional>
#include <QWidget>
#include <gtest/gtest.h>

#include "controls/button/Lumo.Button.h"
#include "controls/icons/Lumo.StandardIcons.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/ScaledBitmap.h"

namespace {

int Luma(QRgb p) { return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000; }

// The smallest rectangle holding every pixel unlike the reference colour.
QRect Unlike(const QImage &image, QRgb reference)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != reference)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Sum of squared luma steps between neighbours: a sharp edge makes one big step,
// a blurred one several small ones, which add up to less.
double EdgeEnergy(const QImage &image, const QRect &area)
{
    double energy = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int here = Luma(image.pixel(x, y));
            if (x < area.right())
                energy += std::pow(Luma(image.pixel(x + 1, y)) - here, 2);
            if (y < area.bottom())
                energy += std::pow(Luma(image.pixel(x, y + 1)) - here, 2);
        }
    return energy;
}

// Share of the 2 x 2 blocks (one logical pixel each) holding more than one colour:
// zero for a 1x picture whose pixels were merely doubled.
double SplitBlocks(const QImage &image, const QRect &logicalArea)
{
    int split = 0, blocks = 0;
    for (int y = logicalArea.top(); y <= logicalArea.bottom(); ++y)
        for (int x = logicalArea.left(); x <= logicalArea.right(); ++x) {
            const QRgb p = image.pixel(2 * x, 2 * y);
            ++blocks;
            if (image.pixel(2 * x + 1, 2 * y) != p || image.pixel(2 * x, 2 * y + 1) != p ||
                image.pixel(2 * x + 1, 2 * y + 1) != p)
                ++split;
        }
    return blocks == 0 ? 0 : double(split) / blocks;
}

// Where the 1x picture is flat (the pixel and its eight neighbours alike), the 2x
// picture has that colour in all four device pixels: faces, frames, corners and
// the underline lie at the same logical places. Returns the pixels compared.
int ExpectSameLayout(const QImage &one, const QImage &two)
{
    int compared = 0;
    for (int y = 1; y + 1 < one.height(); ++y)
        for (int x = 1; x + 1 < one.width(); ++x) {
            const QRgb p = one.pixel(x, y);
            bool flat = true;
            for (int dy = -1; dy <= 1 && flat; ++dy)
                for (int dx = -1; dx <= 1 && flat; ++dx)
                    flat = one.pixel(x + dx, y + dy) == p;
            if (!flat)
                continue;
            ++compared;
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                if (two.pixel(2 * x + d.x(), 2 * y + d.y()) != p) {
                    ADD_FAILURE() << "logical pixel " << x << "," << y << " differs at 2x";
                    return compared;
                }
        }
    return compared;
}

class HiDpiButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 200);
        form.setProperty("Color", plat::TColor(0x00C000));
        button = new lumo::CButton(&form);
        button->SetUseAccentColor(lumo::acNone);
        button->Colors()->SetLeave(0x402010);
        button->TextColors()->SetLeave(0xFFFFFF);
        button->Animations()->SetFadeAnimation(false);
        button->SetFont(plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -16));
    }

    QWidget form;
    lumo::CButton *button = nullptr;
};

TEST_F(HiDpiButton, TheScreenRatioIsTwo)
{
    // Everything below depends on it: the program runs with QT_SCALE_FACTOR=2.
    ASSERT_EQ(button->devicePixelRatioF(), 2.0);
    const QImage image = button->PaintToImage();
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    EXPECT_EQ(image.size(), 2 * button->size());
}

TEST_F(HiDpiButton, CaptionsAndGlyphsAreDrawnAtTheScreenResolution)
{
    const struct {
        const char *label;
        QString caption;
        lumo::CButtonIcon icon;
        QSize size;
    } cases[] = {
        {"caption", QStringLiteral("Generate new image"), lumo::cicNone, QSize(205, 40)},
        {"glyph icon, no caption", QString(), lumo::cicNext, QSize(42, 40)},
        {"caption with a glyph icon", QStringLiteral("About"), lumo::cicDown, QSize(101, 40)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        button->resize(c.size);
        button->SetText(c.caption);
        button->SetShowCaption(!c.caption.isEmpty());
        button->SetButtonIcon(c.icon);
        const QImage one = button->PaintToImage(1.0).convertToFormat(QImage::Format_RGB32);
        const QImage two = button->PaintToImage(2.0).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(two.size(), 2 * one.size());

        EXPECT_GT(ExpectSameLayout(one, two), one.width() * one.height() / 4);

        // The drawing: what is neither face nor outer colour, inside the frame.
        const QRgb face = one.pixel(one.width() / 2, 3);
        const QRect inside = QRect(QPoint(4, 4), one.size() - QSize(8, 12));
        const QRect drawn = Unlike(one.copy(inside), face).translated(inside.topLeft()).adjusted(-1, -1, 1, 1);
        ASSERT_FALSE(drawn.isEmpty());
        const QRect drawn2(drawn.topLeft() * 2, drawn.size() * 2);
        const QImage blurred = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(EdgeEnergy(two, drawn2), 1.3 * EdgeEnergy(blurred, drawn2));
        EXPECT_GT(SplitBlocks(two, drawn), 0.1);
    }
}

TEST_F(HiDpiButton, PaintingOnScreenShowsTheFullResolutionImage)
{
    button->SetText(QStringLiteral("Save"));
    button->resize(121, 40);
    form.show();
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage rendered = button->PaintToImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_EQ(shown, rendered);
}

// One-pixel lines and outlines cover the same logical pixels at ratio 2 as at
// ratio 1, each as a whole 2 x 2 block, not as a hairline through them.
TEST(HiDpiCanvas, OnePixelLinesCoverWholeLogicalPixels)
{
    const struct {
        const char *label;
        std::function<void(plat::TCanvas &)> draw;
    } cases[] = {
        {"horizontal line", [](plat::TCanvas &c) { c.MoveTo(2, 5); c.LineTo(15, 5); }},
        {"vertical line", [](plat::TCanvas &c) { c.MoveTo(7, 1); c.LineTo(7, 14); }},
        {"gradient columns", [](plat::TCanvas &c) {
             for (int x = 3; x < 12; ++x) {
                 c.Pen.Color = plat::RGB(20 * x, 0, 0);
                 c.MoveTo(x, 2);
                 c.LineTo(x, 13);
             }
         }},
        {"rectangle outline", [](plat::TCanvas &c) { c.Brush.Style = plat::TBrushStyle::bsClear; c.Rectangle(1, 2, 14, 12); }},
        {"filled rectangle", [](plat::TCanvas &c) { c.Rectangle(3, 3, 10, 9); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QImage one = plat::MakeScaledBitmap(16, 16, 1);
        QImage two = plat::MakeScaledBitmap(16, 16, 2);
        ASSERT_EQ(two.size(), QSize(32, 32));
        for (QImage *image : {&one, &two}) {
            plat::TCanvas canvas(*image);
            canvas.Pen = {plat::clWhite, 1, plat::TPenStyle::psSolid};
            canvas.Brush = {plat::clBlue, plat::TBrushStyle::bsSolid};
            c.draw(canvas);
        }
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                drawn += qAlpha(one.pixel(x, y)) != 0;
                for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                    ASSERT_EQ(two.pixel(2 * x + d.x(), 2 * y + d.y()), one.pixel(x, y)) << x << "," << y;
            }
        EXPECT_GT(drawn, 0);
    }
}

// The vector icons have no smoothed edges: at 2x they consist of their few own
// colours, with edges finer than a logical pixel.
TEST(HiDpiIcon, ShapesAreDrawnAtTheScreenResolution)
{
    const struct {
        lumo::LumoIconType icon;
        int colours; // background plus the shape's own colours
    } cases[] = {{lumo::ciconCheckmark, 4}, {lumo::ciconError, 4}, {lumo::ciconStar, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.icon));
        QWidget form;
        form.resize(100, 100);
        auto *icon = new lumo::CStandardIcon(&form);
        icon->SetParentBackground(false);
        icon->SetColor(0x808080);
        icon->SetIcon(c.icon);
        form.show();
        const QImage image = icon->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(120, 120));
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), c.colours);
        EXPECT_GT(SplitBlocks(image, QRect(0, 0, 60, 60)), 0.02);
    }
}

} // namespace
