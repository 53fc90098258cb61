/*
 * Turns Qt events into button states and draws them. Input handlers call SetState, which restarts
 * the fade, keeps the old state to fade from and calls Paint. Paint brings presets and colours up
 * to date and then repaints at once; FPrepared tells paintEvent that this is done, and
 * FInPaintEvent stops one paint from starting another. The fade timer advances a progress counter
 * and paints again, while the press animation sleeps on the UI thread and draws its own frames.
 * Code that runs after Click must not touch the button without checking that it still exists.
 */
#pragma once
// Member definitions of TButtonCore (Lumo.ButtonCore.h). Only a revision's own
// Lumo.Button.cpp includes this, to instantiate the core for that revision.
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "controls/common/Lumo.ButtonCore.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/Delphi.h"
#include "platform/Environment.h"
#include "platform/Exceptions.h"
#include "platform/StyleManager.h"
#include "platform/SystemInfo.h"
#include "platform/Timers.h"

namespace lumo {

// ---- construction -----------------------------------------------------------

// The defaults both revisions start with; each revision's constructor then sets its own.
template <class R>
TButtonCore<R>::TButtonCore(QWidget *AOwner) : TButtonBase(AOwner)
{
    // With these two attributes Qt does not clear the background first, so the image drawn in
    // paintEvent has to cover the whole button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    FVersion = QStringLiteral("1.3");
    FAuthor = QStringLiteral("Lumora Software");
    FSite = QStringLiteral("https://lumorasoftware.example/");
    setFocusPolicy(Qt::StrongFocus);
    FColors = std::make_shared<CButtonColors>(this);
    FadeAnim.setInterval(plat::TimerInterval(1)); // 1 ms asked: the minimum period in practice
    FadeAnim.setSingleShot(false);
    connect(&FadeAnim, &QTimer::timeout, this, [this] {
        plat::Guard([&] {
            if (!FPressing) // the press animation draws its own frames meanwhile; a fade step would fight it
                FTimerAct();
        });
    });
    // Made without an owner, unlike the other option objects: its setters just store, so it has no
    // button to repaint.
    FAnimations = std::make_shared<CButtonAnimations>();
    FTextColors = std::make_shared<CButtonColors>(this);
    FTextColors->TextColorDefaults();
    FUnderLine = std::make_shared<CButtonUnderLine>(this);
    FPreset = std::make_shared<typename R::Presets>(this);
    FPen = std::make_shared<CButtonPen>(this);
    FFont.Name = QStringLiteral("Segoe UI Semibold");
    FFont.SetSize(12);
    FFont.Color = 0xD7821A;
    FCIcon = {};
    FMBTColor = 0xFFFFFF;
    resize(110, 40);
    FText = QStringLiteral("Click me");
    FState = mbsLeave;
    FCustTColor = false;
    FAnimations->SetFadeAnimation(true);
    FPen->SetWidth(0);
    FTransparent = true;
    FRoundAmount = 10;
}

template <class R>
TButtonCore<R>::~TButtonCore()
{
    FadeAnim.stop();
}

// ---- state, paint and click -------------------------------------------------

template <class R>
void TButtonCore<R>::SetState(CButtonState Value)
{
    // The progress must be back at 0 before the Paint below, or the first frame would show the new
    // state at the old fade's progress.
    StTimer();
    // The state being left is the colour the fade starts from. Setting the same state twice makes
    // both equal, so there is nothing left to fade.
    FPreviousState = FState;
    FState = Value;
    Paint();
}

template <class R>
void TButtonCore<R>::Notify()
{
    if (OnStateChange)
        OnStateChange(this, FState);
}

template <class R>
void TButtonCore<R>::Paint()
{
    // Settings written while a paint is running can call back into here; returning at once keeps
    // that from recursing.
    if (parentWidget() == nullptr || FInPaintEvent)
        return;
    // Done before the visibility test, so a hidden button still takes over preset and accent
    // changes.
    PrepareForPaint();
    if (!isVisible())
        return;
    // repaint() runs paintEvent before it returns, so the flag covers just that one paint and a
    // later one prepares again.
    FPrepared = true;
    repaint();
    FPrepared = false;
}

template <class R>
void TButtonCore<R>::Invalidate()
{
    update();
    if (!FPreset->IgnoreGlobalSync())
        CheckForGlobalSync();
    Paint();
    ApplyAccentColor();
}

template <class R>
void TButtonCore<R>::PrepareForPaint()
{
    // The order matters: the program-wide preset writes its kind and colour into FPreset, and
    // ApplyPreset then derives colours, pen and look from them. SyncOuterColor comes last because
    // the preset may have changed the pen colour and FormSyncedColor.
    if (!FPreset->IgnoreGlobalSync())
        CheckForGlobalSync();
    ApplyAccentColor();
    ApplyPreset(FPreset);
    SyncOuterColor();
}

template <class R>
QImage TButtonCore<R>::PaintToImage()
{
    if (parentWidget() == nullptr)
        return {};
    // Works for a hidden button too. Like a paint it can change settings: a preset with ApplyOnce
    // is used up here.
    PrepareForPaint();
    return RenderImage();
}

template <class R>
void TButtonCore<R>::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (parentWidget() == nullptr)
            return;
        // Set before the preparation, whose steps may write options that repaint their owner.
        FInPaintEvent = true;
        // A paint that Qt started itself, such as after update() or when the button is uncovered,
        // did not come through Paint and still needs the preparation.
        if (!FPrepared)
            PrepareForPaint();
        const QImage image = RenderImage();
        FInPaintEvent = false;
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    });
    // If Guard returns after an exception, the reset inside was skipped. Left set, the flag would
    // make later Paint calls return without drawing.
    FInPaintEvent = false;
}

// ---- presets ----------------------------------------------------------------

template <class R>
bool TButtonCore<R>::CheckForGlobalSync()
{
    if (!R::GlobalSync())
        return false;
    // Overwrites the button's own kind and colour rather than shadowing them, so they are not
    // restored when the program-wide preset is switched off. Buttons sharing this preset object
    // see the change too.
    FPreset->SetKind(R::GlobalPreset());
    FPreset->SetColor(R::GlobalPresetColor());
    return true;
}

template <class R>
void TButtonCore<R>::ApplyPreset(std::shared_ptr<Presets> Value)
{
    // A null argument keeps the current preset object and applies it again.
    if (Value)
        FPreset = std::move(Value);
    const PresetKind kind = FPreset->Kind();
    if (kind == R::kCustom)
        return;
    // An excepted button ignores preset kinds, apart from the one that asks for the program-wide
    // colour by name.
    if (FPen->GlobalPresetExcept() && kind != R::kGlobalApplyColor)
        return;
    if (kind == R::kGlobalApplyColor)
        FPreset->SetColor(R::GlobalPresetColor());
    if (PresetColorsApply())
        ApplyPresetColors();
    ResetForPreset();
    ApplyKindSettings(kind);
    // Once the kind is custom, the next preparation returns early above and leaves later changes
    // to the settings alone. A program-wide preset, unless ignored, sets the kind anew before
    // that.
    if (FPreset->ApplyOnce())
        FPreset->SetKind(R::kCustom);
}

// Colours derived from Preset.Color.
template <class R>
void TButtonCore<R>::ApplyPresetColors()
{
    const plat::TColor p = FPreset->Color();
    // White needs its own set: the white captions used for other colours would not show on a white
    // face, so captions are black here and turn white over the black face.
    if (p == 0xFFFFFF) {
        StoreStateColors(*FTextColors, 0x000000, 0x000000, 0xFFFFFF);
        if (FPreset->PenColorAuto())
            FPen->SetColor(0x000000);
        StoreStateColors(*FColors, ColorShift(0xFFFFFF, -25), 0xFFFFFF, 0x000000);
        FColors->SetBLine(0x000000);
        return;
    }
    StoreStateColors(*FTextColors, 0xFFFFFF, 0xFFFFFF, ColorShift(FTextColors->Leave(), -5));
    if (FPreset->PenColorAuto())
        FPen->SetColor(0xFFFFFF);
    StoreStateColors(*FColors, ColorShift(p, 40), p, ColorShift(p, -40));
    FColors->SetBLine(ColorShift(p, -40));
}

template <class R>
void TButtonCore<R>::ApplyKindSettings(PresetKind kind)
{
    const std::optional<ButtonLook> look = R::LookOf(kind);
    // A kind without a look changes no more than the colours already derived by ApplyPreset.
    if (!look)
        return;
    const LookSettings s = SettingsOf(*look);
    FAnimations->SetPAAnimateEngine(s.engine);
    FPen->SetFormSyncedColor(s.formSyncedColor);
    FPen->SetEnableAlternativeColors(s.alternativeColors);
    FRoundAmount = s.roundAmount;
    // A look without a font leaves the button's font as it is.
    if (s.font) {
        FFont.Name = QString::fromLatin1(s.font->name);
        FFont.SetSize(s.font->size);
        FFont.Bold = s.font->bold;
        FFont.Italic = FFont.Underline = FFont.StrikeOut = false;
    }
    FPen->SetWidth(s.penWidth);
    FFlatBT = s.flat;
    // Stored without the underline's own repaint: this runs inside a paint.
    if (s.fluentUnderline)
        FUnderLine->Store(true, true, 6);
    else
        FUnderLine->Store(false, FUnderLine->UnderLineRound(), FUnderLine->UnderLineThicknes());
    // A look without a press animation switches it off but keeps the step count and delay, so they
    // are still there when it is switched on again.
    FAnimations->SetPressAnimation(s.press.has_value());
    if (s.press) {
        FAnimations->SetPAShrinkAmount(s.press->shrinkAmount);
        FAnimations->SetPADelay(s.press->delay);
    }
    FTransparent = s.roundTransparent;
    FAnimations->SetFadeAnimation(s.fade != LookFade::Off);
    // The other fading looks keep the speed the button already has.
    if (s.fade == LookFade::On10)
        FAnimations->SetFASpeed(10);
    // Runs after ApplyPresetColors, so the colours a look brings itself replace the ones derived
    // from the preset colour.
    StoreLookColors(*look, *FColors, *FTextColors, *FPen);
    ApplyOwnLookSettings(*look, s);
}

// ---- fade -------------------------------------------------------------------

template <class R>
void TButtonCore<R>::StTimer()
{
    QWidget *parent = parentWidget();
    // Without a visible button in an active application there is no fade to show, and the progress
    // is left where it stands.
    if (parent == nullptr || parent->isHidden() || isHidden() || !plat::ProcessEnvironment()->ApplicationActive() ||
        !FAnimations->FadeAnimation())
        return;
    FAnimations->SetTimeProg(0);
    if (!FadeAnim.isActive()) // switching on a running timer keeps its period
        FadeAnim.start();
}

template <class R>
void TButtonCore<R>::FTimerAct()
{
    // With a speed of 10, ten ticks take the progress from 0 to 10, each with a paint, and the
    // eleventh stops the timer.
    if (FAnimations->TimeProg() < FAnimations->FASpeed()) {
        FAnimations->SetTimeProg(FAnimations->TimeProg() + 1);
        Paint();
    } else {
        FadeAnim.stop();
    }
}

template <class R>
plat::TColor TButtonCore<R>::Faded(const std::function<plat::TColor(CButtonState)> &colorOf, CButtonState from,
                                   CButtonState to, int progress) const
{
    // A speed below 1 has no steps to fade over: the new colour at once.
    if (!FAnimations->FadeAnimation() || FAnimations->FASpeed() < 1)
        return colorOf(to);
    // Progress 0 gives the old colour. With speed 10 and progress 5 the weight is 10 * 5 = 50,
    // which Blend turns into 128 of 256: a channel going from 0 to 200 stands at 100.
    return Blend(colorOf(to), colorOf(from), buttoncore::FadeWeight(FAnimations->FASpeed(), progress));
}

template <class R>
plat::TColor TButtonCore<R>::FlatColor(CButtonState state, bool complete) const
{
    return ColorShift(FPen->Color(), complete ? 0 : buttoncore::FlatShift(state));
}

// ---- press animation --------------------------------------------------------

template <class R>
void TButtonCore<R>::Animation(bool undo)
{
    if (!FAnimations->PressAnimation())
        return;
    FPressing = true;
    // Both engines block until their last step. The first moves a drawing offset and leaves the
    // widget's size alone; the second resizes the widget and its font.
    if (FAnimations->PAAnimateEngine() == cbneAtDraw)
        AnimateAtDraw(undo);
    else
        AnimateComponent(undo);
    FPressing = false;
}

template <class R>
void TButtonCore<R>::AnimateAtDraw(bool undo)
{
    for (int step = 0; step < FAnimations->PAShrinkAmount(); ++step) {
        plat::Sleep(uint32_t(std::max(0, FAnimations->PADelay()))); // the UI thread sleeps: nothing else runs
        const int dx = PressStep(width());
        const int dy = PressStep(height());
        // The size does not change here, so an undo with the same number of steps takes away
        // exactly what the press added and the offsets return to 0.
        FShX += undo ? -dx : dx;
        FShY += undo ? -dy : dy;
        // Advances the fade by hand, since the timer's slot skips its step while FPressing is set.
        FTimerAct();
        // FTimerAct does not paint once the fade has ended, so the new offset needs a paint of its
        // own.
        Paint();
    }
}

template <class R>
void TButtonCore<R>::AnimateComponent(bool undo)
{
    // An undo reverses the steps stored by the press instead of working them out from the shrunken
    // size. A button 120 wide has w = 3 and is 102 wide after six steps; computed from 102, w
    // would be 2 and the full width would not come back.
    if (undo) {
        w = -w;
        h = -h;
        fs = -fs;
    } else {
        // At least 1, so small buttons move as well: a font size of 12 gives 12 / 40 = 0 and is
        // raised to 1.
        w = std::max(1, int(plat::Trunc(width() / 40.0)));
        h = std::max(1, int(plat::Trunc(height() / 40.0)));
        fs = std::max(1, int(plat::Trunc(FFont.Size() / 40.0)));
    }
    for (int step = 0; step < FAnimations->PAShrinkAmount(); ++step) {
        plat::Sleep(uint32_t(std::max(0, FAnimations->PADelay()))); // the UI thread sleeps: nothing else runs
        FFont.SetSize(FFont.Size() - fs);
        const QRect g = geometry();
        // Moving the origin by half the change keeps the button centred: with w = 2, x grows by 1
        // and the width shrinks by 2. Negative steps do the reverse.
        setGeometry(g.x() + int(plat::Round(w / 2.0)), g.y() + int(plat::Round(h / 2.0)), g.width() - w,
                    g.height() - h);
        Paint();
    }
}

// ---- input ------------------------------------------------------------------

template <class R>
void TButtonCore<R>::enterEvent(QEnterEvent *)
{
    FPointerInside = true;
    plat::Guard([&] {
        if (OnMouseEnter)
            OnMouseEnter(this);
        SetState(mbsEnter);
        // Notify follows SetState because OnStateChange is handed FState, which must already be
        // the new one.
        Notify();
    });
}

template <class R>
void TButtonCore<R>::leaveEvent(QEvent *)
{
    plat::Guard([&] { MouseLeft(); });
}

template <class R>
void TButtonCore<R>::MouseLeft()
{
    FPointerInside = false;
    if (OnMouseLeave)
        OnMouseLeave(this);
    SetState(mbsLeave);
    Notify();
}

// No leave reaches a control whose window hides under the pointer (Qt sends one
// only when the button alone is hidden). The button posts itself the leave, as
// the pointer's leaving would, so that the window shown again does not light it
// up as hovered. Posted, it runs after the handler that hid the window (the
// release handling of a click on it included), and not at all for a button
// destroyed with its window.
template <class R>
void TButtonCore<R>::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // isHidden() is true for a button hidden by its own call, not for one that vanishes with its
    // window, so this lets through just the case where the window itself went.
    if (!FPointerInside || isHidden() || window()->isVisible())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FPointerInside) // no leave came meanwhile
                plat::Guard([&] { MouseLeft(); });
        },
        Qt::QueuedConnection);
}

template <class R>
void TButtonCore<R>::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        FClickArmed = true;
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
        // Taking the focus can run focusInEvent right here, which sets mbsEnter. The pressed state
        // therefore has to come after it, or the button would look hovered while held down.
        setFocus(Qt::MouseFocusReason);
        SetState(mbsDown);
        Notify();
        Animation(false);
    });
}

// The second press of a double click is a press like the first, but it sets up no
// click: a double click clicks once.
template <class R>
void TButtonCore<R>::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    // Cleared after the press handling, which has just set it. The release that follows still
    // reports OnMouseUp and undoes the press animation.
    FClickArmed = false;
}

template <class R>
void TButtonCore<R>::mouseReleaseEvent(QMouseEvent *event)
{
    // Click may destroy the button, and this pointer then turns null.
    const QPointer<QWidget> alive(this);
    const bool armed = FClickArmed && event->button() == Qt::LeftButton;
    // Cleared before Click, so a handler that runs its own event loop does not leave an armed
    // click behind.
    if (event->button() == Qt::LeftButton)
        FClickArmed = false;
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        // Releasing outside the button cancels the click, but the state change and the undo below
        // still take place.
        if (armed && rect().contains(at))
            Click();
        if (alive.isNull())
            return;
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
        // The click may also have taken the button out of its parent, which leaves nothing to draw
        // on.
        if (parentWidget() == nullptr)
            return;
        SetState(mbsEnter);
        Notify();
        Paint();
        Animation(true);
    });
}

template <class R>
void TButtonCore<R>::mouseMoveEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), at.x(), at.y());
    });
}

// Enter typed while focused shows the pressed face (for the revision's pause), then
// clicks.
template <class R>
void TButtonCore<R>::keyPressEvent(QKeyEvent *event)
{
    const QPointer<QWidget> alive(this);
    bool handled = false;
    plat::Guard([&] {
        int key = event->key();
        if (OnKeyDown)
            OnKeyDown(this, key, event->modifiers());
        QChar typed = buttoncore::TypedCharacter(event);
        if (typed.isNull())
            return;
        if (OnKeyPress)
            OnKeyPress(this, typed);
        // Ctrl+Enter arrives as character 10 and so does not click.
        if (alive.isNull() || typed != QChar(13))
            return;
        // Set before Click: the code after the guard can then accept the event from this local
        // alone, without touching a button that may be gone.
        handled = true;
        SetState(mbsDown);
        Notify();
        if (EnterPressedPause() > 0)
            plat::Sleep(EnterPressedPause());
        // Leaves the pressed state before Click, because afterwards the button may no longer
        // exist.
        SetState(mbsEnter);
        Click();
    });
    if (handled)
        event->accept();
    else if (!alive.isNull())
        QWidget::keyPressEvent(event);
}

template <class R>
void TButtonCore<R>::keyReleaseEvent(QKeyEvent *event)
{
    plat::Guard([&] {
        int key = event->key();
        if (OnKeyUp)
            OnKeyUp(this, key, event->modifiers());
    });
    QWidget::keyReleaseEvent(event);
}

template <class R>
void TButtonCore<R>::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The flag survives a window-level focus loss, so coming back is no new entry. If it is not
    // set, the button gains the focus for the first time and is entered even when the window's
    // activation was the reason.
    if (FFormFocused && buttoncore::WindowLevelFocusChange(event))
        return; // back in a window where this button kept the focus
    FFormFocused = true;
    plat::Guard([&] {
        if (OnEnter)
            OnEnter(this);
        SetState(mbsEnter);
    });
}

template <class R>
void TButtonCore<R>::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Returns before clearing FFormFocused, which is how focusInEvent recognises the return; the
    // state stays as it was too.
    if (buttoncore::WindowLevelFocusChange(event))
        return;
    FFormFocused = false;
    plat::Guard([&] {
        if (OnExit)
            OnExit(this);
        SetState(mbsLeave);
    });
}

template <class R>
void TButtonCore<R>::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling repaints but leaves FState as it is.
    if (event->type() == QEvent::EnabledChange)
        plat::Guard([&] { Paint(); });
}

} // namespace lumo
