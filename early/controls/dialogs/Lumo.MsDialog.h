#pragma once
// CMsDialog: the earlier edition's one message dialog (a routine of its system
// utilities unit). It builds the whole window in one call with fixed sizes: icon,
// word-wrapped message, footer strip and a right-aligned row of earlier buttons.
// The window, the kind tables, the character size and the labels are the ones the
// current dialogs use too (controls/common); what stands here is this revision's
// own: the fixed sizes, the colours from ColorTools, the button looks by preset.
#include <QLabel>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/common/Lumo.DialogFormCore.h"
#include "controls/common/Lumo.DialogKinds.h"
#include "controls/common/Lumo.DialogText.h"
#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/MsgDlgButtons.h"

namespace early {

using lumo::CMessageType;
using lumo::ctError;
using lumo::ctInformation;
using lumo::ctQuestion;
using lumo::ctStar;
using lumo::ctSucess;
using lumo::ctWarning;

// Average character width (of "A".."Z", "a".."z", div 52) and height of the canvas font.
using lumo::GetCharSize;

// Shows the dialog modally and returns the modal result of the button that closed
// it, or mrCancel when the window was closed otherwise. No button is the default
// or the cancel button: Enter and Escape act through the focused button only.
int CMsDialog(const QString &ACaption, const QString &AText, CMessageType Kind, plat::TMsgDlgButtons Buttons,
              CButtonPreset btPreset, plat::TColor formcolor, bool bottomcolor, plat::TColor btColor,
              bool globalsynctoggle);

// The dialog's window: the shared dialog window (TDialogFormCore: colour, centring,
// staying above, mrCancel on close, Escape ending nothing, as no button is the
// cancel button) with this revision's fixed layout. Its fixed sizes are outer sizes,
// frame included, as the platform reports the frame: known when the native window
// is made on some platforms, only once the window manager has framed the shown
// window on others (which the native window learns with a move, resize or expose).
// Whenever the frame turns out other than it was, the window lays itself out again.
class CMsDialogForm : public lumo::TDialogFormCore {
    Q_OBJECT
public:
    // What the layout is worked out from.
    struct Layout {
        int clientWidth = 0; // the width without the frame...
        int outerWidth = 0;  // ...unless this one, with the frame, is set (> 0)
        QLabel *prompt = nullptr;
        QLabel *footer = nullptr;
        std::vector<QWidget *> buttons; // the first made stands rightmost
    };

    CMsDialogForm();
    // What the frame adds to the client size (nothing while it is unknown).
    QSize FrameExtra() const override;
    // Sizes the window, places the controls and centres the window on the screen.
    void Arrange(Layout layout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayOut();
    void FollowFrame();

    Layout FLayout;
    std::optional<QSize> FLaidOutFrame; // the frame the layout counted; none before Arrange
};

} // namespace early
