// The paint steps both button revisions share (controls/common/Lumo.ButtonPainterCore.h):
// the outer colour and frame, the underline bar in its two forms and the rounded
// corners, each checked on the current and on the earlier CButton.
#include "SharedButtonFixture.h"
#include "platform/Canvas.h"

namespace {

using buttontest::At;
using buttontest::kFormColor;

// Both revisions take the form's colour outside the face: the current one as its
// parent colour, the earlier one through its form-synced pen.
template <class Button>
class SharedPaint : public buttontest::RevisionFixture<Button> {};

using buttontest::RevisionName;
using buttontest::Revisions;
TYPED_TEST_SUITE(SharedPaint, Revisions, RevisionName);

TYPED_TEST(SharedPaint, ButtonWithoutParentDrawsNothing)
{
    TypeParam orphan;
    EXPECT_TRUE(orphan.PaintToImage().isNull());
    orphan.Paint(); // must not fail
}

TYPED_TEST(SharedPaint, EmptyButtonPaintsWithoutFailing)
{
    this->button->resize(0, 0);
    EXPECT_TRUE(this->button->PaintToImage().isNull());
    this->button->resize(1, 1);
    EXPECT_EQ(this->button->PaintToImage().size(), QSize(1, 1));
}

TYPED_TEST(SharedPaint, SquareUnderlineBandHeight)
{
    const struct {
        int height, thickness, band;
    } cases[] = {{40, 6, 4}, {50, 10, 10}, {33, 3, 1}, {40, 0, 0}};
    for (const auto &c : cases) {
        this->UsePlainColors();
        this->button->resize(110, c.height);
        this->button->UnderLine()->SetUnderLineRound(false);
        this->button->UnderLine()->SetUnderLineThicknes(c.thickness);
        this->button->SetRoundAmount(-1);
        const QImage image = this->button->PaintToImage();
        for (int y = c.height - c.band; y < c.height; ++y)
            EXPECT_EQ(At(image, 30, y), 0x0000FF) << "height " << c.height << " row " << y;
        EXPECT_EQ(At(image, 30, c.height - c.band - 1), 0x402010) << "height " << c.height;
    }
}

TYPED_TEST(SharedPaint, RoundUnderlineRunsAlongTheBottom)
{
    this->UsePlainColors();
    const QImage image = this->button->PaintToImage();
    EXPECT_EQ(At(image, 55, 37), 0x0000FF); // the bottom row itself is the corner outline's
    EXPECT_EQ(At(image, 55, 30), 0x402010);
}

TYPED_TEST(SharedPaint, DisabledButtonGreysFaceAndRoundUnderlineButNotSquareOne)
{
    this->UsePlainColors(0x0000C0);
    this->button->setEnabled(false);
    const QImage image = this->button->PaintToImage();
    EXPECT_EQ(At(image, 55, 4), TypeParam::ClrGray(0x0000C0));
    EXPECT_EQ(TypeParam::ClrGray(0x0000C0), 0x404040);
    EXPECT_EQ(At(image, 55, 37), 0x555555); // round underline: grey of 0x0000FF

    this->button->UnderLine()->SetUnderLineRound(false);
    EXPECT_EQ(At(this->button->PaintToImage(), 55, 37), 0x0000FF);
}

TYPED_TEST(SharedPaint, RoundAmountMinusOneAndZero)
{
    this->UsePlainColors();
    this->button->UnderLine()->SetEnable(false);
    this->button->SetRoundAmount(-1);
    QImage image = this->button->PaintToImage();
    EXPECT_EQ(At(image, 0, 0), 0x402010); // no rounding at all
    EXPECT_EQ(At(image, 109, 39), 0x402010);

    this->button->SetRoundAmount(0); // one plain outline in the outer colour
    image = this->button->PaintToImage();
    EXPECT_EQ(At(image, 0, 0), kFormColor);
    EXPECT_EQ(At(image, 0, 20), kFormColor);
    EXPECT_EQ(At(image, 109, 39), kFormColor);
    EXPECT_EQ(At(image, 1, 1), 0x402010);
    EXPECT_EQ(At(image, 108, 38), 0x402010);
}

TYPED_TEST(SharedPaint, PenWidthLeavesAFrameBandInTheOuterColour)
{
    this->UsePlainColors();
    this->button->UnderLine()->SetEnable(false);
    this->button->SetRoundAmount(-1);
    this->button->Pen()->SetWidth(3);
    const QImage image = this->button->PaintToImage();
    EXPECT_EQ(At(image, 2, 20), kFormColor);
    EXPECT_EQ(At(image, 3, 20), 0x402010);
    EXPECT_EQ(At(image, 107, 20), kFormColor);
    EXPECT_EQ(At(image, 106, 20), 0x402010);
}

// The round underline is the outline of a rectangle symmetric about the button's
// middle, so the picture (no caption) is its own mirror image left to right.
TYPED_TEST(SharedPaint, RoundUnderlineIsMirrorSymmetric)
{
    const struct {
        int width, thickness, roundAmount;
    } cases[] = {{110, 6, 10}, {110, 6, -1}, {111, 3, 10}, {110, 4, 0}, {90, 1, 10}, {100, 9, 16}, {101, 5, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x 40, thickness " << c.thickness << ", round "
                                        << c.roundAmount);
        this->UsePlainColors();
        this->button->SetText(QString());
        this->button->resize(c.width, 40);
        this->button->UnderLine()->SetUnderLineThicknes(c.thickness);
        this->button->SetRoundAmount(c.roundAmount);
        this->button->SetRoundTransparent(false); // the corners' own outlines are not the bar's
        const QImage image = this->button->PaintToImage();
        bool bar = false;
        for (int y = 32; y < 40; ++y)
            bar = bar || At(image, c.width / 2, y) == 0x0000FF;
        EXPECT_TRUE(bar) << "the bar is drawn";
        int mismatches = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < c.width / 2; ++x)
                mismatches += At(image, x, y) != At(image, c.width - 1 - x, y) ? 1 : 0;
        EXPECT_EQ(mismatches, 0);
        int sideRows = 0; // rows where a side column is underline colour
        for (int y = 0; y < 40; ++y)
            sideRows += At(image, 0, y) == 0x0000FF || At(image, c.width - 1, y) == 0x0000FF ? 1 : 0;
        // Without rounded corners only the bottom edge of a thick outline is inside.
        if (c.thickness >= 2 && c.roundAmount <= 0) {
            int barRows = 0;
            for (int y = 0; y < 40; ++y)
                barRows += At(image, c.width / 2, y) == 0x0000FF ? 1 : 0;
            EXPECT_EQ(sideRows, barRows) << "the bar does not climb the sides";
        }
    }
}

TYPED_TEST(SharedPaint, CornersMatchNestedOutlinesInTheOuterColour)
{
    for (int amount : {3, 10, 25}) {
        this->UsePlainColors();
        this->button->UnderLine()->SetEnable(false);
        this->button->SetRoundAmount(amount);
        const QImage image = this->button->PaintToImage();

        QImage expected = plat::MakeBitmap(110, 40);
        {
            plat::TCanvas c(expected);
            c.Brush.Color = 0x402010;
            c.FillRect(plat::Rect(0, 0, 110, 40));
            c.Brush.Style = plat::TBrushStyle::bsClear;
            c.Pen.Color = kFormColor;
            for (int i = 0; i <= amount; ++i)
                c.RoundRect(0, 0, 110, 40, i, i);
        }
        // Compare the four corner areas (the caption lies in the middle).
        for (int y = 0; y < 40; ++y)
            for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109})
                ASSERT_EQ(At(image, x, y), At(expected, x, y)) << "amount " << amount << " at " << x << "," << y;
    }
}

} // namespace
