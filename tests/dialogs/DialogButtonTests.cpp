// The button row: widths, places, widening, the design copied from the template,
// and which buttons answer Enter and Escape.
#include <gtest/gtest.h>

#include "lib/Lumo.ColorUtils.h"
#include "tests/dialogs/DialogProbe.h"

using namespace lumo;
using namespace dialogs_test;
using namespace plat;

namespace {

// A built dialog with a wide prompt, so that a row of two or three buttons fits.
struct Row : ::testing::Test {
    // Lays out the prompt first and notes the client width before the button row exists, so a test
    // can tell whether CreateButtons widened the window. Changes to the template or the form must
    // be made before this call, because the buttons take their design when they are created.
    void Build(TMsgDlgButtons buttons, const QString &text = Words(70))
    {
        box.SetText(text);
        box.ExecuteInherited();
        widthBefore = box.Form->ClientWidth();
        box.CreateButtons(buttons);
    }
    CButton *Button(TModalResult result) const { return box.FindButton(result); }
    Probe<CDialogBox> box;
    int widthBefore = 0;
};

// findChildren searches the whole child tree, so a button counts whether its parent is the form or
// a panel on it.
int ButtonCount(const QWidget *form) { return int(form->findChildren<CButton *>().size()); }

} // namespace

TEST(ButtonKinds, CaptionIconAndResultOfEachKind)
{
    struct Case {
        TMsgDlgBtn kind;
        const char *caption;
        CButtonIcon icon;
        TModalResult result;
    };
    const Case table[] = {
        {mbYes, "Yes", cicYes, mrYes},          {mbNo, "No", cicNo, mrNo},
        {mbOK, "Ok", cicTrueYes, mrOk},         {mbCancel, "Cancel", cicNoAllow, mrCancel},
        {mbAbort, "Abort", cicNoAllow, mrAbort}, {mbRetry, "Retry", cicRetry, mrRetry},
        {mbIgnore, "Ignore", cicNoAllow, mrIgnore}, {mbAll, "All", cicTrueYes, mrAll},
        {mbNoToAll, "No to All", cicNo, mrNoToAll}, {mbYesToAll, "Yes to All", cicYes, mrYesToAll},
        {mbHelp, "Help", cicQuestion, mrHelp},  {mbClose, "Close", cicNo, mrClose},
    };
    for (const Case &c : table) {
        EXPECT_EQ(CDialogBox::GetButtonCaption(c.kind), QString::fromLatin1(c.caption));
        EXPECT_EQ(CDialogBox::GetButtonIcon(c.kind), c.icon) << c.caption;
        EXPECT_EQ(CDialogBox::GetButtonResult(c.kind), c.result) << c.caption;
    }
    // Numbers cast to the enum that match no row of the table fall back to no icon and mrNone.
    EXPECT_EQ(CDialogBox::GetButtonIcon(TMsgDlgBtn(12)), cicNone);
    EXPECT_EQ(CDialogBox::GetButtonResult(TMsgDlgBtn(200)), mrNone);
}

TEST(ButtonWidth, AtLeastNinetyElseTextPlusFifty)
{
    Probe<CDialogBox> box;
    const TFont font = box.ButtonDesign()->Font();
    // The two branches meet at a text width of 40, since 40 + 50 = 90. This check and the
    // ASSERT_GT below prove that the chosen captions fall on either side of that point with the
    // font in use; a text of 120 pixels would give a button of 170.
    EXPECT_LT(box.GetTextWidth(QStringLiteral("Ok"), font), 40);
    EXPECT_EQ(box.GetButtonWidth(QStringLiteral("Ok"), font), 90);
    EXPECT_EQ(box.GetButtonWidth(QString(), font), 90);
    const QString wide = QStringLiteral("Yes to All, and more");
    const int text = box.GetTextWidth(wide, font);
    ASSERT_GT(text, 40);
    EXPECT_EQ(box.GetButtonWidth(wide, font), text + 50);
    EXPECT_GT(box.GetTextWidth(wide, font), box.GetTextWidth(QStringLiteral("Yes"), font));
}

// 40 is also the height of a freshly made CButton, as the copy test further down shows with 110 by
// 40. The template's own 77 must not leak into the row.
TEST(ButtonHeight, TheTemplateCopyHasTheButtonDefaultHeight)
{
    Probe<CDialogBox> box;
    box.ButtonDesign()->resize(200, 77); // size is not part of the design
    EXPECT_EQ(box.GetButtonHeight(), 40);
}

// The first kind is rightmost, 2 offsets from the right edge; the next stands to
// its left one offset apart; all on the footer's inner line.
TEST_F(Row, AscendingKindsFromTheRightEdge)
{
    // With an offset of 10 and a client width of 500, Ok would span 390 to 480 and Retry would end
    // at 380. The place follows from the kind: Ok comes before Retry and so stands further right.
    Build({mbOK, mbRetry});
    const int off = box.FButtonOffset;
    CButton *ok = Button(mrOk);
    CButton *retry = Button(mrRetry);
    ASSERT_TRUE(ok && retry);
    EXPECT_EQ(box.Form->ClientWidth(), widthBefore);
    EXPECT_EQ(ok->size(), QSize(90, box.FButtonHeight));
    EXPECT_EQ(ok->x() + ok->width(), box.Form->ClientWidth() - 2 * off);
    EXPECT_EQ(retry->x() + retry->width(), ok->x() - off);
    EXPECT_EQ(ok->y(), box.Form->ClientHeight() - box.FButtonHeight - off);
    EXPECT_EQ(retry->y(), ok->y());
    EXPECT_EQ(ok->Text(), QStringLiteral("Ok"));
    EXPECT_EQ(retry->ButtonIcon(), cicRetry);
    EXPECT_EQ(ButtonCount(box.Form), 2);
}

TEST_F(Row, EmptySetCreatesNoButtonsButKeepsTheFooter)
{
    Build({});
    EXPECT_EQ(ButtonCount(box.Form), 0);
    EXPECT_NE(box.Footer, nullptr);
    EXPECT_EQ(box.Form->ClientWidth(), widthBefore);
}

TEST_F(Row, TooWideRowWidensTheWindowLeavingOneOffsetOnTheLeft)
{
    // Five buttons of at least 90 pixels need 450, plus four gaps, two offsets on the right and
    // one on the left. The short prompt keeps the window narrower than that, so the row has to
    // widen it.
    Build({mbYes, mbNo, mbOK, mbCancel, mbRetry}, QStringLiteral("Hi"));
    const int off = box.FButtonOffset;
    // Both start at the opposite extreme, so the loop ends with the outer edges of the whole row,
    // whatever order findChildren returns the buttons in.
    int left = box.Form->ClientWidth();
    int right = 0;
    for (CButton *b : box.Form->findChildren<CButton *>()) {
        left = std::min(left, b->x());
        right = std::max(right, b->x() + b->width());
    }
    EXPECT_GT(box.Form->ClientWidth(), widthBefore);
    EXPECT_EQ(left, off);
    EXPECT_EQ(right, box.Form->ClientWidth() - 2 * off);
    // The footer has to follow the widening, or the new strip of the window would lie outside it.
    EXPECT_EQ(box.Footer->width(), box.Form->ClientWidth());
}

// R = 0: the row fits exactly and the width stays; one pixel less widens by 1 + offset.
TEST_F(Row, ExactFitKeepsTheWidth)
{
    // Build is not used here, because the window must get its exact width after the prompt is laid
    // out and before the buttons are created.
    box.SetText(QStringLiteral("Hi"));
    box.ExecuteInherited();
    const int off = box.FButtonOffset;
    for (int shortBy : {0, 1}) {
        SCOPED_TRACE(shortBy);
        // One button of minimum width and the two offsets to its right, with nothing left over.
        // With an offset of 10 that is 110, and Ok starts at 0. At 109 it would start at -1, so
        // the window grows by 1 + 10 to 120 and Ok starts at 10.
        const int exact = 90 + 2 * off;
        box.ResizeForm(exact - shortBy, -1);
        // Removes the button of the round before, so that the lookup below can only find the new
        // one. The first round has none to remove. findChildren returns a list of its own, which
        // the deletions do not disturb.
        for (CButton *b : box.Form->findChildren<CButton *>())
            delete b;
        box.CreateButtons({mbOK});
        const CButton *ok = Button(mrOk);
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(box.Form->ClientWidth(), shortBy == 0 ? exact : exact - 1 + 1 + off);
        EXPECT_EQ(ok->x(), shortBy == 0 ? 0 : off);
    }
}

TEST_F(Row, ButtonsCopyTheTemplateAndSitOnTheFooter)
{
    // These values are set before Build because each button copies the template at its creation.
    // They differ from one another in type and value, so a match on the button shows that each was
    // carried over.
    box.ButtonDesign()->SetRoundAmount(17);
    box.ButtonDesign()->SetUseAccentColor(acNone);
    box.ButtonDesign()->Colors()->SetLeave(0x123456);
    box.SetFormColor(0xA0A0A0);
    Build({mbOK});
    CButton *ok = Button(mrOk);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->RoundAmount(), 17);
    EXPECT_EQ(ok->Colors()->Leave(), 0x123456);
    EXPECT_NE(ok->Colors(), box.ButtonDesign()->Colors()); // copied, not shared
    EXPECT_EQ(ok->Preset()->Color(), 0xFFA028);
    EXPECT_TRUE(ok->Preset()->IgnoreGlobalSync());
    EXPECT_FALSE(ok->ParentColor());
    EXPECT_FALSE(ok->Pen()->FormSyncedColor());
    // The footer is darker than the form by 20 in each channel: 0xA0 is 160, and 160 - 20 = 140,
    // which is 0x8C. The pen takes this colour because the button lies on the footer, not on the
    // bare form.
    EXPECT_EQ(ok->Pen()->Color(), 0x8C8C8C); // the footer's colour
    EXPECT_EQ(ok->ModalResult(), mrOk);
}

// A fluent template is applied while the design is copied and then left: the
// dialog's buttons end up custom, so later paints keep their settings.
TEST_F(Row, FluentTemplateGivesCustomButtons)
{
    box.ButtonDesign()->Preset()->SetKind(cbprFluent);
    Build({mbOK, mbCancel});
    for (CButton *b : box.Form->findChildren<CButton *>()) {
        EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
        b->SetRoundAmount(3);
        b->Paint();
        EXPECT_EQ(b->RoundAmount(), 3);
    }
    // Copying must leave the template's own preset as it was, so that it can serve for further
    // buttons.
    EXPECT_EQ(box.ButtonDesign()->Preset()->Kind(), cbprFluent);
}

TEST_F(Row, WithoutFooterButtonsKeepTheirPenAndFollowGlobalSyncWhenAsked)
{
    // The counterpart of the test above on both points: with no footer the button keeps
    // ParentColor, and with the toggle on it no longer ignores the global sync.
    box.SetEnableFooter(false);
    box.SetGlobalSyncTogle(true);
    Build({mbOK});
    CButton *ok = Button(mrOk);
    EXPECT_TRUE(ok->ParentColor());
    EXPECT_FALSE(ok->Preset()->IgnoreGlobalSync());
}

TEST(ButtonColour, SetButtonColorRecoloursTheTemplate)
{
    CDialogBox box;
    box.SetButtonColor(0x808080);
    const CButton *design = box.ButtonDesign();
    EXPECT_EQ(design->UseAccentColor(), acNone);
    EXPECT_EQ(design->Colors()->Leave(), 0x808080);
    // Each channel of 0x80 is 128. The hover colour adds 60, giving 188 or 0xBC; the pressed
    // colour and the line take away 100, giving 28 or 0x1C.
    EXPECT_EQ(design->Colors()->Enter(), 0xBCBCBC);
    EXPECT_EQ(design->Colors()->Down(), 0x1C1C1C);
    EXPECT_EQ(design->Colors()->BLine(), 0x1C1C1C);
}

TEST(ButtonDesign, CopyLeavesSizeTextIconAndResultAlone)
{
    CButton from(nullptr), to(nullptr);
    from.SetText(QStringLiteral("From"));
    from.SetButtonIcon(cicRetry);
    from.SetModalResult(mrRetry);
    from.resize(300, 90);
    from.SetFlatButton(true);
    from.UnderLine()->SetUnderLineThicknes(9);
    from.TextColors()->SetDown(0x010203);
    from.Preset()->SetIgnoreGlobalSync(true);
    to.SetText(QStringLiteral("To"));
    // The destination comes first. What identifies a button stays with it, while the look is
    // replaced.
    CopyButtonDesign(&to, &from);
    EXPECT_EQ(to.Text(), QStringLiteral("To"));
    EXPECT_EQ(to.ButtonIcon(), cicNone);
    EXPECT_EQ(to.ModalResult(), mrNone);
    EXPECT_EQ(to.size(), QSize(110, 40));
    EXPECT_TRUE(to.FlatButton());
    EXPECT_EQ(to.UnderLine()->UnderLineThicknes(), 9);
    EXPECT_EQ(to.TextColors()->Down(), 0x010203);
    // The preset's sync flag is not copied either, so the value seen on a dialog's buttons is not
    // inherited from the template.
    EXPECT_FALSE(to.Preset()->IgnoreGlobalSync());
}

// Cancel and default buttons of the message dialog.
struct DefaultCase {
    TMsgDlgButtons buttons;
    // List these in ascending order of their numeric values, because the test sorts what it finds
    // before comparing.
    std::vector<TModalResult> defaults;
    TModalResult cancel; // mrNone: no Cancel button
};
// GoogleTest finds this through the type's namespace and prints the set's bits in hexadecimal when
// a case fails, instead of the raw bytes of the struct.
void PrintTo(const DefaultCase &c, std::ostream *os) { *os << "buttons" << std::hex << c.buttons.Bits(); }

class DefaultAndCancel : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultAndCancel, Assignment)
{
    MessageProbe dialog;
    dialog.SetButtons(GetParam().buttons);
    dialog.SetText(Words(70));
    dialog.BuildMessage();
    std::vector<TModalResult> defaults;
    std::vector<TModalResult> cancels;
    // Default and Cancel are gathered separately, since one button can be both, as Cancel is
    // beside Retry. The lists also reveal a second default or Cancel button that a lookup by
    // result would miss.
    for (CButton *b : dialog.Form->findChildren<CButton *>()) {
        if (b->Default())
            defaults.push_back(b->ModalResult());
        if (b->Cancel())
            cancels.push_back(b->ModalResult());
    }
    std::sort(defaults.begin(), defaults.end());
    EXPECT_EQ(defaults, GetParam().defaults);
    EXPECT_EQ(cancels, GetParam().cancel == mrNone ? std::vector<TModalResult>{} : std::vector{GetParam().cancel});
}

// More than one button can be the default, as Ok and All show. Retry, No and Ignore are passed
// over here in favour of their neighbours, and an empty set must still build a dialog.
INSTANTIATE_TEST_SUITE_P(
    Sets, DefaultAndCancel,
    ::testing::Values(DefaultCase{{mbOK, mbRetry}, {mrOk}, mrNone},
                      DefaultCase{{mbRetry, mbCancel}, {mrCancel}, mrCancel},
                      DefaultCase{{mbOK, mbAll}, {mrOk, mrAll}, mrNone},
                      DefaultCase{{}, {}, mrNone},
                      DefaultCase{{mbYes, mbNo}, {mrYes}, mrNone},
                      DefaultCase{{mbNo, mbYesToAll}, {mrYesToAll}, mrNone},
                      DefaultCase{{mbAbort, mbIgnore}, {mrAbort}, mrNone}));

TEST(MessageLayout, IconBesideAOneLinePromptCentredOnIt)
{
    MessageProbe dialog;
    dialog.SetText(QStringLiteral("Short"));
    dialog.SetKind(ctError);
    dialog.BuildMessage();
    const auto *icon = dialog.Form->findChild<CStandardIcon *>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SelectedIcon(), ciconError);
    const int X = dialog.DialogUnits.x(), Y = dialog.DialogUnits.y();
    EXPECT_EQ(icon->pos(), QPoint(3 * X, Y + dialog.FTitlebarHeight));
    EXPECT_EQ(icon->size(), QSize(40, 60)); // squared at its first paint
    EXPECT_EQ(dialog.Prompt->pos(), QPoint(3 * X + 40 + dialog.FButtonOffset, icon->y()));
    EXPECT_EQ(dialog.Prompt->height(), 40);
    EXPECT_TRUE(dialog.Prompt->alignment() & Qt::AlignVCenter);
    // Tall enough for the 60-pixel icon control, the footer and one offset.
    EXPECT_EQ(dialog.Form->OuterHeight(),
              icon->y() + 60 + dialog.Footer->height() + dialog.FButtonOffset);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: a
    // footer at 200 with a height of 60 has its bottom at 259 and ends at 260.
    EXPECT_EQ(dialog.Footer->geometry().bottom() + 1, dialog.Form->ClientHeight());
    EXPECT_EQ(dialog.Form->minimumHeight(), dialog.FTitlebarHeight + 40);
    const CButton *ok = dialog.FindButton(mrOk);
    EXPECT_EQ(ok->y() + ok->height() + dialog.FButtonOffset, dialog.Form->ClientHeight());
}

TEST(MessageLayout, KindsSelectTheirIcons)
{
    struct Case {
        CMessageType kind;
        LumoIconType icon;
    };
    for (const Case c : {Case{ctInformation, ciconInformation}, Case{ctError, ciconError},
                         Case{ctQuestion, ciconQuestion}, Case{ctSucess, ciconCheckmark},
                         Case{ctWarning, ciconWarning}, Case{ctStar, ciconStar}}) {
        // A new dialog for each kind, so that findChild meets only the icon of this case.
        MessageProbe dialog;
        dialog.SetKind(c.kind);
        dialog.BuildMessage();
        EXPECT_EQ(dialog.Form->findChild<CStandardIcon *>()->SelectedIcon(), c.icon) << int(c.kind);
    }
}

TEST(InputLayout, EditUnderThePromptAcrossTheWindow)
{
    InputProbe box;
    box.SetText(QStringLiteral("Seconds between pictures"));
    box.SetValue(QStringLiteral("5"));
    QLineEdit *edit = box.BuildInput();
    const int off = box.FButtonOffset;
    EXPECT_EQ(edit->text(), QStringLiteral("5"));
    EXPECT_EQ(edit->x(), box.Prompt->x());
    EXPECT_EQ(edit->y(), box.Prompt->y() + box.Prompt->height() + off);
    EXPECT_EQ(edit->width(), box.Form->ClientWidth() - 2 * box.Prompt->x());
    // At 96 dots per inch, 12 points are 16 pixels and 10 points are 13.3, rounded to 13, hence
    // the 3.
    EXPECT_EQ(QFontInfo(edit->font()).pixelSize(), QFontInfo(box.Prompt->font()).pixelSize() + 3); // 12 pt vs 10 pt
    EXPECT_EQ(box.Footer->geometry().bottom() + 1, box.Form->ClientHeight());
    // A lower bound only: the footer is tied to the bottom of the window and may leave more room
    // below the edit.
    EXPECT_GE(box.Footer->y(), edit->y() + edit->height() + off);
    EXPECT_TRUE(box.FindButton(mrOk)->Default());
    EXPECT_TRUE(box.FindButton(mrCancel)->Cancel());
    // focusWidget() names the child that gets the focus once the window is active, so this holds
    // without the window having the keyboard.
    EXPECT_EQ(box.Form->focusWidget(), edit);
}
