#pragma once
// CMsDialog: the earlier edition's one message dialog (a routine of its system
// utilities unit). It builds the whole window in one call with fixed sizes: icon,
// word-wrapped message, footer strip and a right-aligned row of earlier buttons.
#include <QDialog>
#include <QPoint>
#include <QString>
#include <cstdint>

#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/MsgDlgButtons.h"

namespace early {

enum CMessageType : uint8_t { ctInformation, ctError, ctQuestion, ctSucess, ctWarning, ctStar };

// Average character width (of "A".."Z", "a".."z", div 52) and height of the canvas font.
QPoint GetCharSize(const plat::TCanvas &canvas);

// Shows the dialog modally and returns the modal result of the button that closed
// it, or mrCancel when the window was closed otherwise. No button is the default
// or the cancel button: Enter and Escape act through the focused button only.
int CMsDialog(const QString &ACaption, const QString &AText, CMessageType Kind, plat::TMsgDlgButtons Buttons,
              CButtonPreset btPreset, plat::TColor formcolor, bool bottomcolor, plat::TColor btColor,
              bool globalsynctoggle);

// The dialog's window: its colour for the buttons' form-synced pens, and every way
// of closing it without a button ends with mrCancel.
class CMsDialogForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color)
public:
    CMsDialogForm();
    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);
    // Sizes of the frame the window manager adds (none before the window is framed).
    int OuterWidth() const { return frameGeometry().width(); }
    int OuterHeight() const { return frameGeometry().height(); }
    void SetOuterWidth(int value) { resize(value - (OuterWidth() - width()), height()); }

public Q_SLOTS:
    void reject() override;

private:
    plat::TColor FColor = plat::clBtnFace;
};

} // namespace early
