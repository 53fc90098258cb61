#pragma once
// TButtonCore: the one push button both revisions of CButton are made of, on the
// base a window sees (Lumo.ButtonBase.h).
//
// Shared here, written once: the state machine (mouse, Enter, focus, enable),
// Paint/Invalidate and the paint preparation, the program-wide preset, the preset
// colours and the looks of the preset kinds, the fade timer and blend, and both
// press animations.
//
// A revision differs in one way: it overrides the base's virtual functions (and
// its painter those of Lumo.ButtonPainterCore.h). The template parameter carries
// only what is a type of the revision's own and what is typed by it: its icon and
// preset enumerations, its preset option class, how its kinds map onto the shared
// looks and its program-wide preset. Each revision adds its painter, its glyph
// table and the properties only it has in its own layer.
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

#include "controls/common/Lumo.ButtonBase.h"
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

template <class Revision>
class TButtonCore : public TButtonBase {
public:
    using Icon = typename Revision::Icon;
    using PresetKind = typename Revision::Preset;
    using Presets = typename Revision::Presets;

    explicit TButtonCore(QWidget *AOwner);
    ~TButtonCore() override;

    // Published properties typed by the revision's enumerations.
    Icon ButtonIcon() const { return FCIcon; }
    void SetButtonIcon(Icon v) { Store(FCIcon, v); }
    int IconIndex() const override { return FCIcon; }
    void SetIconIndex(int v) override { SetButtonIcon(static_cast<Icon>(v)); }
    void SetState(CButtonState Value);
    // The Preset property's writer is ApplyPreset.
    const std::shared_ptr<Presets> &Preset() const { return FPreset; }
    TButtonPresetSettings &PresetSettings() const override { return *FPreset; }

    // Methods.
    void Paint() override;
    void Invalidate() override;
    void ApplyPreset(std::shared_ptr<Presets> Value);
    bool CheckForGlobalSync();
    void Animation(bool undo);
    void StTimer();
    void FTimerAct();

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

    std::shared_ptr<Presets> FPreset;
    int w = 0, h = 0, fs = 0; // per-step change of the component press animation
    Icon FCIcon{};
    CButtonState FPreviousState = mbsLeave;
    int FShX = 0, FShY = 0;
    QTimer FadeAnim;
    bool FPrepared = false;     // paint preparation already done for the pending repaint
    bool FInPaintEvent = false; // no nested repaint from inside a paint
    bool FPressing = false;     // the press animation holds the UI thread
    bool FFormFocused = false;  // the focused control of its window, whether or not the window is active
    bool FClickArmed = false;   // a left press that the release may complete into a click
    bool FPointerInside = false; // entered and not left yet

private:
    void AnimateAtDraw(bool undo);
    void AnimateComponent(bool undo);
    void MouseLeft();
};

} // namespace lumo
