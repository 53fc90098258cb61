#pragma once
// TButtonCore: the one push button both revisions of CButton are made of.
//
// Shared here, written once: the option objects and the settings both revisions
// publish, the state machine (mouse, Enter, focus, enable), Paint/Invalidate and
// the paint preparation, Click and the modal result, the program-wide preset, the
// preset colours and the looks of the preset kinds, the fade timer and blend,
// and both press animations.
//
// Each revision adds, in its own layer:
//  - a Revision policy (its CButton, icon and preset enumerations, its preset
//    option class, how its kinds map onto the shared looks, its program-wide
//    preset, and the few figures that differ: the Enter pause and how far a
//    press step shrinks);
//  - overrides of the hooks below for what the earlier revision lacks (accent
//    colour, the common preset step, the parent colour);
//  - its painter (on the paint steps both share, Lumo.ButtonPainterCore.h), its
//    glyph table and the properties only it has.
// The member definitions are in Lumo.ButtonCoreImpl.h; each revision instantiates
// the core once in its own Lumo.Button.cpp.
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "controls/common/Lumo.ButtonCommonOptions.h"
#include "controls/common/Lumo.ButtonLooks.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"

class QFocusEvent;
class QHideEvent;
class QKeyEvent;

namespace lumo {

// Color2 blended toward Color1 by A percent (0..255): A = 0 gives Color2, 100 Color1
// to within one step per channel.
plat::TColor Blend(plat::TColor Color1, plat::TColor Color2, uint8_t A);

namespace buttoncore {

// Fade weight: (100 div FASpeed) * progress in its low 8 bits.
uint8_t FadeWeight(int speed, int progress);
// How much darker the flat face is in each state.
int FlatShift(CButtonState state);
// The character a key press types (Enter is #13, Ctrl+Enter #10); null when none.
QChar TypedCharacter(const QKeyEvent *event);
// Focus that only follows the window being switched away from or a pop-up menu.
bool WindowLevelFocusChange(const QFocusEvent *event);
// The "Color" of a form: a "Color" property set by the program, else its background.
plat::TColor FormColor(const QWidget *form);

} // namespace buttoncore

using TControlStyle = uint32_t;

template <class Button, class Painter>
class TButtonPainter;

template <class Revision>
class TButtonCore : public QWidget, public TOptionOwner {
public:
    using Button = typename Revision::Button;
    using Icon = typename Revision::Icon;
    using PresetKind = typename Revision::Preset;
    using Presets = typename Revision::Presets;

    using CButtonStateChange = std::function<void(Button *Sender, CButtonState State)>;
    using CNotifyEvent = std::function<void(Button *Sender)>;
    using CMouseEvent = std::function<void(Button *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using CMouseMoveEvent = std::function<void(Button *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
    using CKeyPressEvent = std::function<void(Button *Sender, QChar &Key)>;
    using CKeyEvent = std::function<void(Button *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

    explicit TButtonCore(QWidget *AOwner);
    ~TButtonCore() override;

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
    Icon ButtonIcon() const { return FCIcon; }
    void SetButtonIcon(Icon v) { Store(FCIcon, v); }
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
    void SetState(CButtonState Value);
    bool FlatButton() const { return FFlatBT; }
    void SetFlatButton(bool v) { Store(FFlatBT, v); }
    // Option objects: the button holds the given object itself (a null one is refused).
    const std::shared_ptr<CButtonColors> &Colors() const { return FColors; }
    void SetColors(std::shared_ptr<CButtonColors> v) { Hold(FColors, std::move(v)); }
    // The Preset property's writer is ApplyPreset.
    const std::shared_ptr<Presets> &Preset() const { return FPreset; }
    const std::shared_ptr<CButtonUnderLine> &UnderLine() const { return FUnderLine; }
    void SetUnderLine(std::shared_ptr<CButtonUnderLine> v) { Hold(FUnderLine, std::move(v)); }
    const std::shared_ptr<CButtonColors> &TextColors() const { return FTextColors; }
    void SetTextColors(std::shared_ptr<CButtonColors> v) { Hold(FTextColors, std::move(v)); }
    const std::shared_ptr<CButtonPen> &Pen() const { return FPen; }
    void SetPen(std::shared_ptr<CButtonPen> v) { Hold(FPen, std::move(v)); }
    const std::shared_ptr<CButtonAnimations> &Animations() const { return FAnimations; }
    void SetAnimations(std::shared_ptr<CButtonAnimations> v) { Hold(FAnimations, std::move(v)); }
    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool v);
    // The button's own Enabled flag (a disabled parent does not grey the button's look).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v) { setEnabled(v); } // repaints through changeEvent

    // Methods.
    void Paint() override; // immediate synchronous repaint (nothing without a parent)
    void Invalidate();     // later repaint, global sync, Paint now (and the revision's accent step)
    void SetFocus() { setFocus(Qt::OtherFocusReason); }
    void Click();
    void ApplyPreset(std::shared_ptr<Presets> Value);
    bool CheckForGlobalSync();
    void Animation(bool undo);
    void StTimer();
    void FTimerAct();
    static plat::TColor ClrGray(plat::TColor color);

    // Runs the paint preparation and renders the whole button into an image of its
    // size; a null image without a parent.
    QImage PaintToImage();
    // The button as composed by the last paint preparation, without touching settings.
    virtual QImage RenderImage() = 0;

    // Read-only views of the animation state.
    CButtonState PreviousState() const { return FPreviousState; }
    int ShX() const { return FShX; }
    int ShY() const { return FShY; }
    bool FadeTimerActive() const { return FadeAnim.isActive(); }

protected:
    // The shared paint steps read the settings as each revision's painter does.
    template <class, class>
    friend class TButtonPainter;

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

    // Hooks for what only the current revision has; the earlier revision keeps these.
    virtual void ApplyAccentColor() {}                // accent colours, on the paint path
    virtual bool PresetColorsApply() const { return true; } // the preset colour is written
    virtual void ResetForPreset() {}                  // the common step before a kind's settings
    virtual void ApplyOwnLookSettings(ButtonLook, const LookSettings &) {} // settings only it has
    virtual void SyncOuterColor();                    // Pen.FormSyncedColor's rule

    void Notify();
    void PrepareForPaint();
    void ApplyPresetColors();
    void ApplyKindSettings(PresetKind kind);
    // The face colour of a fade from one state toward another, with colourOf giving
    // each state's colour; the new colour at once without fading.
    plat::TColor Faded(const std::function<plat::TColor(CButtonState)> &colorOf, CButtonState from,
                       CButtonState to, int progress) const;
    // The flat face of a state: the outer colour a little darker, or itself when complete.
    plat::TColor FlatColor(CButtonState state, bool complete) const;
    Button &Self() { return static_cast<Button &>(*this); }

    QString FAuthor, FSite, FVersion;
    std::shared_ptr<Presets> FPreset;
    std::shared_ptr<CButtonColors> FColors;
    std::shared_ptr<CButtonPen> FPen;
    plat::TColor FMBTColor = 0;
    std::shared_ptr<CButtonColors> FTextColors;
    std::shared_ptr<CButtonAnimations> FAnimations;
    bool FTransparent = false;
    bool FCustTColor = false;
    bool FFlatBT = false;
    int w = 0, h = 0, fs = 0; // per-step change of the component press animation
    std::shared_ptr<CButtonUnderLine> FUnderLine;
    Icon FCIcon{};
    plat::TModalResult FModalResult = plat::mrNone;
    int FRoundAmount = 0;
    QString FText;
    CButtonState FState = mbsLeave;
    CButtonState FPreviousState = mbsLeave;
    plat::TFont FFont;
    TControlStyle FControlStyle = 0;
    int FShX = 0, FShY = 0;
    QTimer FadeAnim;
    bool FPrepared = false;     // paint preparation already done for the pending repaint
    bool FInPaintEvent = false; // no nested repaint from inside a paint
    bool FPressing = false;     // the press animation holds the UI thread
    bool FFormFocused = false;  // the focused control of its window, whether or not the window is active
    bool FClickArmed = false;   // a left press that the release may complete into a click
    bool FPointerInside = false; // entered and not left yet

private:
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
    void AnimateAtDraw(bool undo);
    void AnimateComponent(bool undo);
    void MouseLeft();
};

} // namespace lumo
