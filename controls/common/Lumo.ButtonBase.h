#pragma once
// TButtonBase: the push button as a window sees it, whichever revision made it.
// A window sets and reads these settings and events only; what a revision adds
// it reaches through that revision's own class.
//
// The one way a revision differs from another: it overrides the virtual
// functions declared here (and the painter's, Lumo.ButtonPainterCore.h). The
// core template (Lumo.ButtonCore.h) is over the revision only for what is a type
// of its own: its icon and preset enumerations and its preset option class.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/common/Lumo.ButtonCommonOptions.h"
#include "controls/common/Lumo.ButtonLooks.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"

namespace lumo {

using TControlStyle = uint32_t;

class TButtonPainter;

class TButtonBase : public QWidget {
    Q_OBJECT
public:
    using CButtonStateChange = std::function<void(TButtonBase *Sender, CButtonState State)>;
    using CNotifyEvent = std::function<void(TButtonBase *Sender)>;
    using CMouseEvent =
        std::function<void(TButtonBase *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using CMouseMoveEvent = std::function<void(TButtonBase *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using CKeyPressEvent = std::function<void(TButtonBase *Sender, QChar &Key)>;
    using CKeyEvent = std::function<void(TButtonBase *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

    explicit TButtonBase(QWidget *AOwner);

    // Events (std::function; empty means unassigned).
    CNotifyEvent OnClick;
    CButtonStateChange OnStateChange;
    CNotifyEvent OnMouseEnter;
    CNotifyEvent OnMouseLeave;
    CMouseEvent OnMouseDown;
    CMouseEvent OnMouseUp;
    CMouseMoveEvent OnMouseMove;
    CNotifyEvent OnEnter;
    CNotifyEvent OnExit;
    CKeyPressEvent OnKeyPress;
    CKeyEvent OnKeyDown;
    CKeyEvent OnKeyUp;

    // Published properties both revisions have.
    plat::TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(plat::TModalResult v) { FModalResult = v; }
    plat::TColor BmpTransparentColor() const { return FMBTColor; }
    void SetBmpTransparentColor(plat::TColor v) { Store(FMBTColor, v); }
    bool BmpCustomTrColor() const { return FCustTColor; }
    void SetBmpCustomTrColor(bool v) { Store(FCustTColor, v); }
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle v) { FControlStyle = v; }
    // The caption font; changing it through the reference does not repaint.
    const plat::TFont &Font() const { return FFont; }
    plat::TFont &Font() { return FFont; }
    void SetFont(const plat::TFont &v) { Store(FFont, v); }
    QString Text() const { return FText; }
    void SetText(const QString &v) { Store(FText, v); }
    bool RoundTransparent() const { return FTransparent; }
    void SetRoundTransparent(bool v) { Store(FTransparent, v); }
    int RoundAmount() const { return FRoundAmount; }
    void SetRoundAmount(int v) { Store(FRoundAmount, v); }
    CButtonState State() const { return FState; }
    bool FlatButton() const { return FFlatBT; }
    void SetFlatButton(bool v) { Store(FFlatBT, v); }
    // Option objects: the button holds the given object itself (a null one is refused).
    const std::shared_ptr<CButtonColors> &Colors() const { return FColors; }
    void SetColors(std::shared_ptr<CButtonColors> v) { Hold(FColors, std::move(v)); }
    const std::shared_ptr<CButtonUnderLine> &UnderLine() const { return FUnderLine; }
    void SetUnderLine(std::shared_ptr<CButtonUnderLine> v) { Hold(FUnderLine, std::move(v)); }
    const std::shared_ptr<CButtonColors> &TextColors() const { return FTextColors; }
    void SetTextColors(std::shared_ptr<CButtonColors> v) { Hold(FTextColors, std::move(v)); }
    const std::shared_ptr<CButtonPen> &Pen() const { return FPen; }
    void SetPen(std::shared_ptr<CButtonPen> v) { Hold(FPen, std::move(v)); }
    const std::shared_ptr<CButtonAnimations> &Animations() const { return FAnimations; }
    void SetAnimations(std::shared_ptr<CButtonAnimations> v) { Hold(FAnimations, std::move(v)); }
    // The preset settings besides its kind (whose enumeration is the revision's).
    virtual TButtonPresetSettings &PresetSettings() const = 0;
    // The icon by its value in the revision's enumeration; 0 is "none" in every revision.
    virtual int IconIndex() const = 0;
    virtual void SetIconIndex(int v) = 0;
    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool v);
    // The button's own Enabled flag (a disabled parent does not grey the button's look).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v) { setEnabled(v); } // repaints through changeEvent

    // Immediate synchronous repaint (nothing without a parent); the option objects
    // call it when one of their settings changes.
    virtual void Paint() = 0;
    // Later repaint, global sync, Paint now (and the revision's accent step).
    virtual void Invalidate() = 0;
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    // OnClick, then the modal result handed to the button's window.
    void Click();
    static plat::TColor ClrGray(plat::TColor color);

protected:
    friend class TButtonPainter;

    // Where a revision departs from the shared behaviour. The defaults are the
    // earlier revision's, which lacks the accent colour, the common preset step
    // and the parent colour.
    virtual void ApplyAccentColor() {}                      // accent colours, on the paint path
    virtual bool PresetColorsApply() const { return true; } // the preset colour is written
    virtual void ResetForPreset() {}                        // the common step before a kind's settings
    virtual void ApplyOwnLookSettings(ButtonLook, const LookSettings &) {} // settings only it has
    virtual void SyncOuterColor();                          // Pen.FormSyncedColor's rule
    // How long Enter typed while focused shows the pressed face before the click.
    virtual int EnterPressedPause() const = 0;
    // How far a drawn press step moves along an extent.
    virtual int PressStep(int extent) const = 0;

    QString FAuthor, FSite, FVersion;
    std::shared_ptr<CButtonColors> FColors;
    std::shared_ptr<CButtonPen> FPen;
    plat::TColor FMBTColor = 0;
    std::shared_ptr<CButtonColors> FTextColors;
    std::shared_ptr<CButtonAnimations> FAnimations;
    bool FTransparent = false;
    bool FCustTColor = false;
    bool FFlatBT = false;
    std::shared_ptr<CButtonUnderLine> FUnderLine;
    plat::TModalResult FModalResult = plat::mrNone;
    int FRoundAmount = 0;
    QString FText;
    CButtonState FState = mbsLeave;
    plat::TFont FFont;
    TControlStyle FControlStyle = 0;

    template <class T, class V>
    void Store(T &field, V &&value)
    {
        field = std::forward<V>(value);
        Paint();
    }
    template <class T>
    static void Hold(std::shared_ptr<T> &field, std::shared_ptr<T> value)
    {
        if (value)
            field = std::move(value);
    }
};

} // namespace lumo
