/*
 * Builds and runs the message box, and wraps it and the input box in two plain functions.
 * BuildMessage lets the inherited build create the form and prompt, adds the icon, shifts the text
 * beside it, creates the buttons and then marks the default and cancel ones. MessageDialog and
 * InputDialog both send their common settings through ConfigureDialog and add their own. All
 * settings have to be in place before Execute, because that call builds the form and blocks until
 * it is answered.
 */
#include "controls/common/Lumo.DialogKinds.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/SystemInfo.h"

namespace lumo {

namespace {

// Takes FindButton's result directly, so a kind without a button is passed over.
void MakeDefault(CButton *button)
{
    if (button != nullptr)
        button->SetDefault(true);
}

} // namespace

CDialog::CDialog() { ExtraSpacingUnits = 5; }

int CDialog::Execute()
{
    BuildMessage();
    return ModalExecution();
}

void CDialog::BuildMessage()
{
    ExecuteInherited();
    Form->SetMinOuterHeight(FTitlebarHeight + ImageHeight);
    // The icon takes the top left corner of PromptRect and the text moves right past it. With the
    // prompt at x = 20, ImageHeight 64 and FButtonOffset 10, the icon spans 20 to 84 and the text
    // starts at 94.
    CStandardIcon *icon = CreateIcon();
    if (Prompt != nullptr) {
        // The text stays vertically centred, so one line sits level with the icon's middle.
        Prompt->move(Prompt->x() + ImageHeight + FButtonOffset, Prompt->y());
        Prompt->setMinimumHeight(ImageHeight);
        Prompt->resize(Prompt->width(), std::max(Prompt->height(), ImageHeight));
    }
    CreateButtons(FButtons);
    AssignDefaultAndCancel();
    const int footer = Footer != nullptr ? Footer->height() : 0;
    // Room for the icon, the footer if there is one, and one gap. The form is only ever raised to
    // this height here, so a long text keeps its taller form.
    const int needed = icon->y() + icon->height() + footer + FButtonOffset;
    if (Form->OuterHeight() < needed)
        Form->SetOuterHeight(needed);
}

// The icon keeps the control's default height until its first paint squares it.
CStandardIcon *CDialog::CreateIcon()
{
    auto *icon = new CStandardIcon(Form);
    icon->setObjectName(QStringLiteral("Icon"));
    icon->resize(ImageHeight, icon->height());
    icon->move(PromptRect().topLeft());
    // One lookup by FKind yields both sound and symbol, so the two cannot disagree. The sound
    // starts during the build, before the modal run.
    const TMessageLook<LumoIconType> look = MessageLookOf<LumoIconType>(FKind);
    plat::MessageBeep(look.beep);
    icon->SetIcon(look.icon);
    return icon;
}

// Cancel: the Cancel button. Default: OK (else Yes), and also All (else Yes to All,
// else the lowest kind shown). Several buttons can be default at once; Enter answers
// the first in creation order, which is the lowest kind.
void CDialog::AssignDefaultAndCancel()
{
    using namespace plat;
    if (FButtons.Contains(mbCancel))
        if (CButton *cancel = FindButton(mrCancel))
            cancel->SetCancel(true);
    if (FButtons.Contains(mbOK))
        MakeDefault(FindButton(mrOk));
    else if (FButtons.Contains(mbYes))
        MakeDefault(FindButton(mrYes));
    // Decided separately from the choice above: {OK, All} marks both buttons, and so does {Yes,
    // YesToAll}.
    if (FButtons.Contains(mbAll)) {
        MakeDefault(FindButton(mrAll));
    } else if (FButtons.Contains(mbYesToAll)) {
        MakeDefault(FindButton(mrYesToAll));
    } else {
        // Stops at the first kind in the set; an empty set marks nothing.
        for (int bit = 0; bit < kMsgDlgBtnCount; ++bit) {
            if (FButtons.Contains(TMsgDlgBtn(bit))) {
                MakeDefault(FindButton(GetButtonResult(TMsgDlgBtn(bit))));
                break;
            }
        }
    }
}

namespace {
// The settings MessageDialog and InputDialog share.
void ConfigureDialog(CDialogBox &dialog, const QString &caption, const QString &text, plat::TColor formcolor,
                     bool bottomcolor, plat::TColor btColor, bool globalsynctoggle)
{
    dialog.SetTitle(caption);
    dialog.SetText(text);
    dialog.SetEnableFooter(bottomcolor);
    dialog.SetGlobalSyncTogle(globalsynctoggle);
    dialog.SetFormColor(formcolor);
    // Derived from the form colour, so the text stays readable when a caller picks another
    // background.
    dialog.TextFont().Color = ContrastTextColor(formcolor);
    // -1 means no colour was given, and the dialog keeps its own button colour.
    if (btColor != -1)
        dialog.SetButtonColor(btColor);
}
} // namespace

int MessageDialog(const QString &ACaption, const QString &AText, CMessageType Kind, plat::TMsgDlgButtons Buttons,
                  plat::TColor formcolor, bool bottomcolor, plat::TColor btColor, bool globalsynctoggle)
{
    CDialog dialog;
    ConfigureDialog(dialog, ACaption, AText, formcolor, bottomcolor, btColor, globalsynctoggle);
    dialog.SetButtons(Buttons);
    dialog.SetKind(Kind);
    return dialog.Execute();
}

bool InputDialog(const QString &ACaption, const QString &AText, QString &Value, bool CanCancel, bool NumbersOnly,
                 QChar PasswordChar, plat::TColor formcolor, bool bottomcolor, plat::TColor btColor,
                 bool globalsynctoggle)
{
    CInputBox dialog;
    ConfigureDialog(dialog, ACaption, AText, formcolor, bottomcolor, btColor, globalsynctoggle);
    dialog.SetCanCancel(CanCancel);
    dialog.SetValue(Value);
    dialog.SetNumbersOnly(NumbersOnly);
    dialog.SetPasswordChar(PasswordChar);
    const QString entered = dialog.Execute();
    // Value is both the starting text and the result. It is written only after OK, so a cancelled
    // dialog leaves the caller's string as it was.
    if (dialog.DialogResult == cidrOk)
        Value = entered;
    return dialog.DialogResult == cidrOk;
}

} // namespace lumo
