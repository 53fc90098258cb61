// The model: constructor values, what each writer does, and option objects
// shared between buttons.
#include <QTest>

#include "ButtonFixture.h"

using namespace buttontest;
using namespace lumo;

namespace {

// Reads back the values a new button starts with, then calls writers and checks what they change,
// whether they repaint and what they leave alone. Option objects such as GradientOptions and
// UnderLine are held through shared pointers, so two buttons can hold the same one, while its
// Owner is a single link that may be null. Where a property shows only in the drawing, whole
// images from PaintToImage are compared or single pixels are read.
class ButtonModel : public ButtonFixture {};

} // namespace

TEST_F(ButtonModel, ConstructorValues)
{
    EXPECT_EQ(button->Version(), QStringLiteral("1.3"));
    EXPECT_FALSE(button->Author().isEmpty());
    EXPECT_EQ(button->Allignment(), plat::taCenter);
    EXPECT_TRUE(button->TabStop());
    EXPECT_TRUE(button->ShowCaption());
    EXPECT_EQ(button->Text(), QStringLiteral("Click me"));
    EXPECT_EQ(button->SubText(), QStringLiteral("Hello World!"));
    EXPECT_FALSE(button->SubTextEnabled());
    EXPECT_EQ(button->Font().Name, QStringLiteral("Segoe UI Semibold"));
    EXPECT_EQ(button->Font().Size(), 12);
    // Colours keep red in the low byte: 0xD7821A is blue D7, green 82, red 1A.
    EXPECT_EQ(button->Font().Color, 0xD7821A);
    EXPECT_EQ(button->SubTextFont().Name, QStringLiteral("Segoe UI"));
    EXPECT_EQ(button->SubTextFont().Size(), 10);
    EXPECT_EQ(button->TextWallSpacing(), 10);
    EXPECT_EQ(button->ButtonIcon(), cicNone);
    EXPECT_TRUE(button->BPicture().Empty());
    EXPECT_EQ(button->BmpTransparentColor(), 0xFFFFFF);
    EXPECT_EQ(button->UseAccentColor(), acAccentAdjust);
    EXPECT_EQ(button->size(), QSize(110, 40));
    EXPECT_EQ(button->State(), mbsLeave);
    EXPECT_EQ(button->BSegoeIcon(), QString(QChar(0xE734)));
    EXPECT_EQ(button->BImageLayout(), cpLeft);
    EXPECT_TRUE(button->RoundTransparent());
    EXPECT_EQ(button->RoundAmount(), 10);
    EXPECT_EQ(button->ModalResult(), plat::mrNone);
    EXPECT_FALSE(button->Default());
    EXPECT_FALSE(button->Cancel());
    EXPECT_FALSE(button->FlatButton());
    EXPECT_TRUE(button->ParentColor());
    EXPECT_EQ(button->Pen()->Width(), 0);
    EXPECT_EQ(button->Pen()->Color(), plat::clWindow);
    EXPECT_EQ(button->TextColors()->Leave(), 0xFFFFFF);
    EXPECT_EQ(button->TextColors()->BLine(), 0x000000);
    EXPECT_EQ(button->Preset()->Kind(), cbprCustom);
    EXPECT_EQ(button->Preset()->Color(), 0xFF0000);
    EXPECT_TRUE(button->Preset()->PenColorAuto());
    EXPECT_TRUE(button->UnderLine()->Enable());
    EXPECT_TRUE(button->UnderLine()->UnderLineRound());
    EXPECT_EQ(button->UnderLine()->UnderLineThicknes(), 6);
    EXPECT_EQ(button->GradientOptions()->Leave(), 0x0000FF);
    EXPECT_FALSE(button->GradientOptions()->Enabled());
    EXPECT_EQ(button->FontAutoSize()->Max(), -1);
    EXPECT_TRUE(button->Animations()->FadeAnimation());
    EXPECT_EQ(button->Animations()->FASpeed(), 10);
    EXPECT_EQ(button->Animations()->PAAnimateEngine(), cbneAtDraw);
    EXPECT_EQ(button->Animations()->PAShrinkAmount(), 6);
    EXPECT_EQ(button->Animations()->Owner(), nullptr);
    EXPECT_EQ(button->Colors()->Owner(), button);
}

TEST_F(ButtonModel, WritersThatRepaintDoSoAtOnce)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PaintCounter paints(button);
    const struct {
        const char *name;
        std::function<void()> write;
        bool repaints;
    } cases[] = {
        {"Text", [&] { button->SetText(QStringLiteral("x")); }, true},
        {"RoundAmount", [&] { button->SetRoundAmount(4); }, true},
        {"GradientOptions", [&] { button->SetGradientOptions(std::make_shared<CButtonGradientSet>()); }, true},
        {"BmpTransparentColor", [&] { button->SetBmpTransparentColor(0x123456); }, true},
        {"UnderLine.Enable", [&] { button->UnderLine()->SetEnable(false); }, true},
        {"Enabled", [&] { button->setEnabled(false); }, true},
        {"Color", [&] { button->SetColor(0x123456); }, true},
        {"ParentColor on", [&] { button->SetParentColor(true); }, true},
        {"ParentColor off", [&] { button->SetParentColor(false); }, true},
        {"FontAutoSize", [&] { button->SetFontAutoSize(std::make_shared<CButtonFontAutoSize>()); }, false},
        {"Colors", [&] { button->SetColors(std::make_shared<CButtonColors>()); }, false},
        {"ModalResult", [&] { button->SetModalResult(plat::mrOk); }, false},
        {"Gradient field", [&] { button->GradientOptions()->SetEnabled(true); }, false},
    };
    // No event loop runs between the write and the check, so a paint merely scheduled for later
    // does not count, only one made inside the writer. The rows build on each other: Enabled
    // leaves the button disabled, and Color switches ParentColor off, so the row after it really
    // turns it on.
    for (const auto &c : cases) {
        const int before = paints.count;
        c.write();
        EXPECT_EQ(paints.count > before, c.repaints) << c.name;
    }
}

TEST_F(ButtonModel, FlatCompleteTrueTurnsTheUnderlineOffFalseLeavesIt)
{
    button->SetFlatComplete(true);
    EXPECT_FALSE(button->UnderLine()->Enable());
    // Switched back on by hand first; otherwise a false that also cleared the underline could not
    // be told from one that leaves it alone.
    button->UnderLine()->SetEnable(true);
    button->SetFlatComplete(false);
    EXPECT_TRUE(button->UnderLine()->Enable());
}

TEST_F(ButtonModel, PictureAndBitmapColoursDoNotChangeTheDrawing)
{
    const QImage before = button->PaintToImage();
    button->SetBmpTransparentColor(0x00FF00);
    button->SetBmpCustomTrColor(true);
    button->SetControlStyle(0x55);
    EXPECT_EQ(button->PaintToImage(), before);
}

TEST_F(ButtonModel, OptionPaintAnswersWhetherItsOwnerIsAButton)
{
    EXPECT_TRUE(button->Colors()->Paint());
    EXPECT_TRUE(button->Pen()->Paint());
    // This object has no owner, and the pen below is owned by a plain widget. Both answer false,
    // so having an owner is not enough: it must be a button.
    CButtonColors loose;
    EXPECT_FALSE(loose.Paint());
    CButtonPen ownedByForm(&form);
    EXPECT_FALSE(ownedByForm.Paint());
}

TEST_F(ButtonModel, SharedOptionObjectOutlivesAReleasedButton)
{
    auto *first = new CButton(&form);
    auto *second = new CButton(&form);
    second->SetUseAccentColor(acNone);
    second->Colors()->SetLeave(0x000000);
    second->SetRoundAmount(-1);
    second->UnderLine()->SetEnable(false);
    // From here both buttons hold the same gradient and underline objects. The underline switched
    // off above is replaced by first's, which is still on.
    second->SetGradientOptions(first->GradientOptions());
    second->SetUnderLine(first->UnderLine());
    EXPECT_EQ(first->GradientOptions(), second->GradientOptions());

    first->GradientOptions()->SetEnabled(true); // one change shows on both
    EXPECT_TRUE(second->GradientOptions()->Enabled());

    // The shared pointers in second keep both objects alive past this delete, but the underline's
    // owner is gone, so its link must read as null rather than point at a destroyed button.
    delete first;
    ASSERT_NE(second->GradientOptions(), nullptr);
    EXPECT_EQ(second->UnderLine()->Owner(), nullptr); // the owner link cleared itself
    EXPECT_FALSE(second->UnderLine()->Paint());
    second->UnderLine()->SetEnable(false); // writer repaints nobody, safely
    // The face runs from black at the left edge to this red at the right, which shows that the
    // surviving gradient object still takes part in the drawing.
    second->GradientOptions()->SetLeave(0x0000FF);
    const QImage image = second->PaintToImage();
    EXPECT_EQ(At(image, 0, 20), 0x000000);
    EXPECT_GE(plat::GetRValue(At(image, 109, 20)), 250);
}

TEST_F(ButtonModel, FontAndPictureAreCopied)
{
    plat::TFont font;
    font.Name = QStringLiteral("Tahoma");
    button->SetFont(font);
    font.Name = QStringLiteral("Other");
    EXPECT_EQ(button->Font().Name, QStringLiteral("Tahoma"));
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    plat::TPicture picture = plat::TPicture::FromImage(image);
    button->SetBPicture(picture);
    // Refilling the caller's image after the call must not reach the button, which still has to
    // hold red.
    picture.Image.fill(Qt::blue);
    EXPECT_EQ(button->BPicture().Image.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(ButtonModel, NullOptionObjectsAreRefused)
{
    // Keeps a pointer to the current object, so the check below compares identity: a refused null
    // must leave the same object in place, not a fresh one with equal values.
    const auto colors = button->Colors();
    button->SetColors(nullptr);
    button->ApplyPreset(nullptr);
    EXPECT_EQ(button->Colors(), colors);
    EXPECT_NE(button->Preset(), nullptr);
}

TEST_F(ButtonModel, SetColorSwitchesParentColorOff)
{
    button->SetColor(0x112233);
    EXPECT_FALSE(button->ParentColor());
    EXPECT_EQ(button->Color(), 0x112233);
}

TEST_F(ButtonModel, FontAutoSizeBounds)
{
    button->resize(400, 40);
    button->FontAutoSize()->SetEnabled(true);
    button->FontAutoSize()->SetMax(12);
    button->SetUseAccentColor(acNone);
    button->TextColors()->SetLeave(0xFFFFFF);
    button->Colors()->SetLeave(0x000000);
    button->UnderLine()->SetEnable(false);
    const QImage capped = button->PaintToImage();

    // Has the same settings but leaves FontAutoSize off. As a local child of form it is destroyed
    // before form and takes itself out of the child list, so it is not deleted twice.
    CButton reference(&form);
    reference.resize(400, 40);
    reference.SetUseAccentColor(acNone);
    reference.TextColors()->SetLeave(0xFFFFFF);
    reference.Colors()->SetLeave(0x000000);
    reference.UnderLine()->SetEnable(false);
    EXPECT_EQ(capped, reference.PaintToImage()); // capped at the 12 points it has anyway

    // Max is still 12, so the two bounds contradict each other and the caption must grow, which
    // changes the image.
    button->FontAutoSize()->SetMin(20); // Min wins over Max
    EXPECT_NE(button->PaintToImage(), capped);
}
