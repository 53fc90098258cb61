#pragma once
// Modal dialogs built at run time. CDialogBox builds the window (custom title bar in
// the dialog colour, word-wrapped prompt, footer strip, right-aligned row of
// CButtons copied from a template button) and runs it; CDialog adds a standard icon
// and a set of buttons, CInputBox a single-line edit box. MessageDialog and
// InputDialog create, run and release one of them in a single call.
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>

#include "controls/button/Lumo.Button.h"
#include "controls/common/Lumo.DialogKinds.h"
#include "controls/dialogs/Lumo.DialogForm.h"
#include "controls/icons/Lumo.StandardIcons.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"
#include "platform/MsgDlgButtons.h"

namespace lumo {

enum CInputBoxResult : uint8_t { cidrCancel, cidrOk };

// Copies a template button's look onto a button: preset values (not applied),
// accent mode, colours, flat settings, cursor, font, font auto-size, gradient,
// corners, caption colours and underline. Size, position, text, icon, modal result,
// pen and animations stay the button's own.
void CopyButtonDesign(CButton *button, const CButton *templ);

class CDialogBox {
public:
    CDialogBox();
    virtual ~CDialogBox();
    CDialogBox(const CDialogBox &) = delete;
    CDialogBox &operator=(const CDialogBox &) = delete;

    QString Title() const { return FTitle; }
    void SetTitle(const QString &value) { FTitle = value; }
    QString Text() const { return FText; }
    void SetText(const QString &value) { FText = value; }
    const plat::TFont &TextFont() const { return FTextFont; }
    plat::TFont &TextFont() { return FTextFont; }
    void SetTextFont(const plat::TFont &value) { FTextFont = value; }
    bool AutoTextAdjust() const { return FAutoTextAdjust; }
    void SetAutoTextAdjust(bool value) { FAutoTextAdjust = value; }
    // The template button (owned, never shown); change it in place.
    CButton *ButtonDesign() const { return FButtonDesign.get(); }
    // Copies another button's design into the template (the template stays owned here).
    void SetButtonDesign(const CButton &design);
    plat::TColor FormColor() const { return FFormColor; }
    void SetFormColor(plat::TColor value) { FFormColor = value; }
    plat::TColor FooterColor() const { return FFooterColor; }
    void SetFooterColor(plat::TColor value); // also sets CustomFooterColor
    bool GlobalSyncTogle() const { return FToggleGlobalSync; }
    void SetGlobalSyncTogle(bool value) { FToggleGlobalSync = value; }
    bool EnableFooter() const { return FEnableFooter; }
    void SetEnableFooter(bool value) { FEnableFooter = value; }

    // Builds the window, its title bar, the prompt and the footer.
    virtual void ExecuteInherited();
    // Runs the window modally and returns its modal result; the window and all its
    // controls are released afterwards in every case.
    int ModalExecution();
    // Recolours the template: no accent, Leave = AColor, Enter 60 lighter, Down and
    // BLine 100 darker.
    void SetButtonColor(plat::TColor AColor);

    static QString GetButtonCaption(plat::TMsgDlgBtn kind);
    static CButtonIcon GetButtonIcon(plat::TMsgDlgBtn kind);
    static plat::TModalResult GetButtonResult(plat::TMsgDlgBtn kind);

    bool CustomFooterColor = false;
    bool PromptCreation = true;
    int32_t ExtraSpacingUnits = 0; // room beside the prompt, in average character widths
    QPoint DialogUnits;            // average character width (X) and height (Y)
    bool HasButtons = true;
    CDialogForm *Form = nullptr;   // exists from building until the end of ModalExecution
    QLabel *Prompt = nullptr;
    QLabel *Footer = nullptr;

protected:
    int CreateTitleBar(CDialogForm *form, plat::TColor color);
    void CreateButtons(plat::TMsgDlgButtons Buttons);
    // The last CButton child of Form with that modal result; nullptr when none.
    CButton *FindButton(plat::TModalResult result) const;
    // Client width / height (-1 keeps it); the footer follows the new bottom.
    void ResizeForm(int width, int height);
    int GetButtonWidth(const QString &text, const plat::TFont &font) const;
    int GetTextWidth(const QString &text, const plat::TFont &font) const;
    int GetButtonHeight() const;
    QPoint GetCharSize(const plat::TCanvas &canvas) const;
    // The colour the footer strip is painted in.
    plat::TColor FooterPaintColor() const;
    // The prompt's place, or where it would stand when none was built.
    QRect PromptRect() const;

    int32_t FTitlebarHeight = 0;
    int32_t FButtonOffset = 0;
    int32_t FButtonHeight = 0;

private:
    void CreateForm();
    void AdjustTextColor();
    void CreatePrompt();
    void CreateFooter();
    void ReleaseForm();

    QString FTitle;
    QString FText;
    plat::TFont FTextFont;
    std::unique_ptr<CButton> FButtonDesign;
    plat::TColor FFormColor = plat::clWindow;
    plat::TColor FFooterColor = 0;
    bool FEnableFooter = true;
    bool FToggleGlobalSync = false;
    bool FAutoTextAdjust = true;
};

// A message with a standard icon, an alert sound and a set of buttons.
class CDialog : public CDialogBox {
public:
    CDialog();

    CMessageType Kind() const { return FKind; }
    void SetKind(CMessageType value) { FKind = value; }
    plat::TMsgDlgButtons Buttons() const { return FButtons; }
    void SetButtons(plat::TMsgDlgButtons value) { FButtons = value; }

    // The modal result of the button pressed; mrCancel when closed without one.
    int Execute();

    int32_t ImageHeight = 40; // icon width and the prompt's minimum height

protected:
    // The build steps of Execute before the modal run (icon, sound, buttons, defaults).
    void BuildMessage();

private:
    CStandardIcon *CreateIcon();
    void AssignDefaultAndCancel();

    CMessageType FKind = ctInformation;
    plat::TMsgDlgButtons FButtons{plat::mbOK};
};

// One line of input with OK and, optionally, Cancel.
class CInputBox : public CDialogBox {
public:
    CInputBox();

    QString Value() const { return FValue; }
    void SetValue(const QString &value) { FValue = value; }
    bool CanCancel() const { return FCanCancel; }
    void SetCanCancel(bool value) { FCanCancel = value; }
    bool NumbersOnly() const { return FNumbersOnly; }
    void SetNumbersOnly(bool value) { FNumbersOnly = value; }
    QChar PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(QChar value) { FPasswordChar = value; }

    // The entered text when confirmed with OK, else Value; sets DialogResult.
    QString Execute();

    CInputBoxResult DialogResult = cidrCancel;

protected:
    // The build steps of Execute before the modal run; returns the edit box.
    QLineEdit *BuildInput();

private:
    QLineEdit *CreateEdit();

    QString FValue;
    bool FCanCancel = true;
    bool FNumbersOnly = false;
    QChar FPasswordChar; // null: none
};

// Shows a message and returns the modal result of the button pressed (mrCancel when
// the window is closed without a button). btColor -1 keeps the template colours.
int MessageDialog(const QString &ACaption, const QString &AText, CMessageType Kind, plat::TMsgDlgButtons Buttons,
                  plat::TColor formcolor, bool bottomcolor, plat::TColor btColor, bool globalsynctoggle);

// Asks for one line of text. Returns true when confirmed with OK; only then does
// Value receive the entered text. PasswordChar null: plain text. btColor -1: template colours.
bool InputDialog(const QString &ACaption, const QString &AText, QString &Value, bool CanCancel, bool NumbersOnly,
                 QChar PasswordChar, plat::TColor formcolor, bool bottomcolor, plat::TColor btColor,
                 bool globalsynctoggle);

} // namespace lumo
