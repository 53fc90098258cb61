/*
 * Builds a modal dialog window from stored settings, runs it and frees it. ExecuteInherited
 * creates the form, then the title bar, the prompt and the footer, growing the client area as it
 * goes; ModalExecution then shows the finished window and releases it. The steps feed one another
 * through FTitlebarHeight, DialogUnits, FButtonHeight and FButtonOffset, so their order matters.
 */
#include "controls/common/Lumo.DialogKinds.h"
#include "controls/common/Lumo.DialogText.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "controls/dialogs/Lumo.Math.h"
#include "lib/Lumo.ColorUtils.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/Delphi.h"
#include "platform/StyleManager.h"

namespace lumo {

namespace {

using ButtonKind = TDialogButtonKind<CButtonIcon>;

// Below this the window keeps the window manager's title bar.
constexpr float kCustomTitleBarVersion = 6.0f;
// Dialog colours at most this light get white title-bar text and glyphs.
constexpr int kDarkTitleBarLimit = 65;

} // namespace

CDialogBox::CDialogBox() : FButtonDesign(std::make_unique<CButton>(nullptr))
{
    FButtonDesign->Preset()->SetColor(0xFFA028);
    FTextFont.Name = QStringLiteral("Segoe UI");
    FTextFont.SetSize(10);
    FTextFont.Color = plat::clBlack;
}

// Frees a window that was built but not run; after ModalExecution, Form is already null.
CDialogBox::~CDialogBox() { ReleaseForm(); }

void CDialogBox::SetButtonDesign(const CButton &design) { CopyButtonDesign(FButtonDesign.get(), &design); }

void CDialogBox::SetFooterColor(plat::TColor value)
{
    FFooterColor = value;
    CustomFooterColor = true;
}

void CDialogBox::SetButtonColor(plat::TColor AColor)
{
    FButtonDesign->SetUseAccentColor(acNone);
    const auto &colors = FButtonDesign->Colors();
    colors->SetLeave(AColor);
    // The shades are derived from AColor and not from the present colours, so repeated calls do
    // not add up.
    colors->SetEnter(ColorShift(AColor, 60));
    colors->SetDown(ColorShift(AColor, -100));
    colors->SetBLine(ColorShift(AColor, -100));
}

QString CDialogBox::GetButtonCaption(plat::TMsgDlgBtn kind)
{
    const ButtonKind *entry = DialogButtonKind<CButtonIcon>(kind);
    return entry != nullptr ? QString::fromLatin1(entry->caption) : QString();
}

CButtonIcon CDialogBox::GetButtonIcon(plat::TMsgDlgBtn kind)
{
    const ButtonKind *entry = DialogButtonKind<CButtonIcon>(kind);
    return entry != nullptr ? entry->icon : cicNone;
}

plat::TModalResult CDialogBox::GetButtonResult(plat::TMsgDlgBtn kind)
{
    const ButtonKind *entry = DialogButtonKind<CButtonIcon>(kind);
    return entry != nullptr ? entry->result : plat::mrNone;
}

void CDialogBox::ExecuteInherited()
{
    ReleaseForm(); // a second execution starts from a fresh window
    // clWindow stands for "no colour chosen". It is resolved before the form and title bar take
    // the colour, and the result is stored, so a later execution keeps it.
    if (FFormColor == plat::clWindow)
        FFormColor = plat::TStyleManager::StyleColor(plat::clBtnFace);
    CreateForm();
    // The character size must be known before the prompt and footer, whose margins are computed
    // from it.
    DialogUnits = FontCharSize(FTextFont); // the window canvas font
    AdjustTextColor();
    FTitlebarHeight = CreateTitleBar(Form, FFormColor);
    Form->SetClientHeight(FTitlebarHeight);
    Form->SetClientWidth(0);
    if (PromptCreation)
        CreatePrompt();
    if (HasButtons)
        CreateFooter();
}

void CDialogBox::CreateForm()
{
    Form = new CDialogForm();
    Form->setWindowTitle(FTitle);
    Form->SetColor(FFormColor);
    Form->setFont(FTextFont.ToQFont());
}

// Text too close in lightness to the window (75 or less apart) is moved 150 away:
// darker on a light window, lighter on a dark one.
void CDialogBox::AdjustTextColor()
{
    if (!FAutoTextAdjust)
        return;
    const int text = ColorLuminance(FTextFont.Color, 255);
    const int window = ColorLuminance(FFormColor, 255);
    // Text at 100 on a window at 150 is 50 apart, and 150 is not above 155, so the text is
    // lightened by 150. The stored font itself changes, so this must come before CreatePrompt uses
    // it and carries over to the next execution.
    if (WithinRange(text, window, 75))
        FTextFont.Color = ColorShift(FTextFont.Color, window > 155 ? -150 : 150);
}

int CDialogBox::CreateTitleBar(CDialogForm *form, plat::TColor color)
{
    // A height of 0 lets the later layout sums work unchanged when the window manager draws the
    // title bar.
    if (GetWinVersion() < kCustomTitleBarVersion)
        return 0;
    const plat::TColor foreground =
        ColorLuminance(color, 255) <= kDarkTitleBarLimit ? plat::clWhite : plat::clBlack;
    auto *bar = new plat::TTitleBarPanel(form);
    bar->SetColors(color, foreground);
    form->SetTitleBar(bar);
    return bar->height();
}

void CDialogBox::CreatePrompt()
{
    const int L = int(FText.size());
    const int W = L > 80 ? 62 : L;
    // Widths here are in characters. With 10 extra units the limit is (260 - 10) / 4 = 62: a text
    // of 70 is narrowed to 60, while one of 100 is already cut to 62 and keeps it.
    const bool narrow = ExtraSpacingUnits >= 1 && W > (260 - ExtraSpacingUnits) / 4;
    const int X = DialogUnits.x(), Y = DialogUnits.y();

    Prompt = NewPrompt(Form, FText, FTextFont);
    int maxWidth = W * X;
    if (narrow)
        maxWidth -= ExtraSpacingUnits * X;
    Prompt->setMaximumWidth(std::max(0, maxWidth));
    const QSize text = WrappedTextSize(FText, Prompt->font(), maxWidth, WrapWidth::Limit);
    Prompt->setGeometry(plat::MulDiv(6, X, 2), Y + FTitlebarHeight, text.width(), text.height());

    // The outer height still holds just the title bar and any frame. With a custom bar of 30, Y =
    // 15 and text 20 high this gives 30 + 45 + 20 = 95, which leaves 30 free below the text.
    Form->SetClientHeight(Form->OuterHeight() + Prompt->y() + Prompt->height());
    Form->SetClientWidth(ExtraSpacingUnits * X + 2 * Prompt->x() + Prompt->width());
}

QRect CDialogBox::PromptRect() const
{
    if (Prompt != nullptr)
        return Prompt->geometry();
    // Must match the origin used in CreatePrompt.
    return QRect(plat::MulDiv(6, DialogUnits.x(), 2), DialogUnits.y() + FTitlebarHeight, 0, 0);
}

plat::TColor CDialogBox::FooterPaintColor() const
{
    return CustomFooterColor ? FFooterColor : ColorShift(Form->Color(), -20);
}

void CDialogBox::CreateFooter()
{
    FButtonHeight = PercentOf(GetButtonHeight(), 80);
    // The window grows by the button height alone, while the strip is also two offsets high, so it
    // reaches up into the space under the prompt. With Y = 15 the offset is 5 and the overlap 10.
    Form->SetClientHeight(Form->ClientHeight() + FButtonHeight);
    FButtonOffset = plat::MulDiv(1, DialogUnits.y(), 3);

    Footer = NewFooter(Form, FooterPaintColor(), FEnableFooter);
    const int height = FButtonHeight + 2 * FButtonOffset;
    Footer->setGeometry(0, Form->ClientHeight() - height, Form->ClientWidth(), height);
    // Without the right edge the strip follows the bottom but keeps its width, so code that widens
    // the form must resize it as well.
    Form->Anchor(Footer, Qt::LeftEdge | Qt::BottomEdge);
}

void CDialogBox::ResizeForm(int width, int height)
{
    if (width != -1)
        Form->SetClientWidth(width);
    if (height != -1)
        Form->SetClientHeight(height);
    if (Footer != nullptr) {
        Footer->resize(Form->ClientWidth(), Footer->height());
        Footer->move(Footer->x(), Form->ClientHeight() - Footer->height());
    }
}

int CDialogBox::GetTextWidth(const QString &text, const plat::TFont &font) const
{
    // The bitmap exists just to give the text measurement a canvas.
    QImage scratch = plat::MakeBitmap(1, 1);
    plat::TCanvas canvas(scratch);
    canvas.Font = font;
    return canvas.TextWidth(text);
}

int CDialogBox::GetButtonWidth(const QString &text, const plat::TFont &font) const
{
    // A text 30 wide gets the minimum of 90; one 60 wide gets 110.
    return std::max(90, GetTextWidth(text, font) + 50);
}

int CDialogBox::GetButtonHeight() const
{
    CButton scratch(nullptr);
    CopyButtonDesign(&scratch, FButtonDesign.get());
    return scratch.height();
}

QPoint CDialogBox::GetCharSize(const plat::TCanvas &canvas) const { return lumo::GetCharSize(canvas); }

CButton *CDialogBox::FindButton(plat::TModalResult result) const
{
    CButton *found = nullptr;
    if (Form == nullptr)
        return nullptr;
    for (QObject *child : Form->children()) {
        auto *button = qobject_cast<CButton *>(child);
        if (button != nullptr && button->ModalResult() == result)
            found = button;
    }
    return found;
}

// Needs a window built by ExecuteInherited. The local guard frees it on return, even if exec
// throws, so contents of its controls must be fetched before this function ends.
int CDialogBox::ModalExecution()
{
    struct Release {
        CDialogBox *box;
        ~Release() { box->ReleaseForm(); }
    } release{this};
    Form->setFixedSize(Form->size()); // a dialog window is not resizable
    Form->StayAboveActiveWindow();
    Form->CenterOnScreen();
    return Form->exec();
}

void CDialogBox::ReleaseForm()
{
    // Deleting null does nothing, so repeated calls are harmless. The child controls go with the
    // form, hence the cleared pointers.
    delete Form;
    Form = nullptr;
    Prompt = nullptr;
    Footer = nullptr;
}

} // namespace lumo
