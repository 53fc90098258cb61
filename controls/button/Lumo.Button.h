#pragma once
// CButton: the library's own push button. It paints every pixel itself, can take
// its look from a preset, a preset colour or the system accent colour, fades its
// colours between states and can shrink while pressed.
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "controls/button/Lumo.ButtonOptions.h"
#include "lib/Lumo.Components.h"
#include "platform/Alignment.h"
#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"
#include "platform/Picture.h"

namespace lumo {

class CButton;

// Program-wide preset shared by every button that does not opt out.
extern bool GlobalSync;
extern CButtonPreset gspreset;
extern plat::TColor gspresetcolor;

using CButtonStateChange = std::function<void(CButton *Sender, CButtonState State)>;
using CNotifyEvent = std::function<void(CButton *Sender)>;
using CMouseEvent = std::function<void(CButton *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;
using CMouseMoveEvent = std::function<void(CButton *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;
using CKeyPressEvent = std::function<void(CButton *Sender, QChar &Key)>;
using CKeyEvent = std::function<void(CButton *Sender, int &Key, Qt::KeyboardModifiers Shift)>;
using TControlStyle = uint32_t;

// Color2 blended toward Color1 by A percent (0..255): A = 0 gives Color2, 100 Color1
// to within one step per channel.
plat::TColor Blend(plat::TColor Color1, plat::TColor Color2, uint8_t A);

class CButton : public QWidget, public TOptionOwner {
    Q_OBJECT
public:
    explicit CButton(QWidget *AOwner = nullptr);
    ~CButton() override;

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

    // Published properties.
    plat::TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(plat::TModalResult v) { FModalResult = v; }
    plat::TAlignment Allignment() const { return FAlign; }
    void SetAllignment(plat::TAlignment v);
    bool Default() const { return FDefault; }
    void SetDefault(bool v) { FDefault = v; }
    bool Cancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    bool BSegoeMetro() const { return FSegoeMetro; }
    void SetBSegoeMetro(bool v);
    QString BSegoeIcon() const { return FSegoeIcon; }
    void SetBSegoeIcon(const QString &v);
    CPosition BImageLayout() const { return FImageLayout; }
    void SetBImageLayout(CPosition v);
    plat::TColor BmpTransparentColor() const { return FMBTColor; }
    void SetBmpTransparentColor(plat::TColor v);
    const plat::TPicture &BPicture() const { return FBitmap; }
    void SetBPicture(const plat::TPicture &v);
    CButtonIcon ButtonIcon() const { return FCIcon; }
    void SetButtonIcon(CButtonIcon v);
    bool BmpCustomTrColor() const { return FCustTColor; }
    void SetBmpCustomTrColor(bool v);
    bool ShowCaption() const { return FEnableCaption; }
    void SetShowCaption(bool v);
    CAccentColor UseAccentColor() const { return FAccent; }
    void SetUseAccentColor(CAccentColor v);
    const std::shared_ptr<CButtonGradientSet> &GradientOptions() const { return FGradientSet; }
    void SetGradientOptions(std::shared_ptr<CButtonGradientSet> v);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle v) { FControlStyle = v; }
    // The caption font; changing it through the reference does not repaint.
    const plat::TFont &Font() const { return FFont; }
    plat::TFont &Font() { return FFont; }
    void SetFont(const plat::TFont &v);
    const plat::TFont &SubTextFont() const { return FSubTextFont; }
    plat::TFont &SubTextFont() { return FSubTextFont; }
    void SetSubTextFont(const plat::TFont &v);
    const std::shared_ptr<CButtonFontAutoSize> &FontAutoSize() const { return FFontAutoSize; }
    void SetFontAutoSize(std::shared_ptr<CButtonFontAutoSize> v);
    QString Text() const { return FText; }
    void SetText(const QString &v);
    QString SubText() const { return FSubText; }
    void SetSubText(const QString &v);
    bool SubTextEnabled() const { return FEnableSubText; }
    void SetSubTextEnabled(bool v);
    int TextWallSpacing() const { return FTxtWSpace; }
    void SetTextWallSpacing(int v);
    bool RoundTransparent() const { return FTransparent; }
    void SetRoundTransparent(bool v);
    int RoundAmount() const { return FRoundAmount; }
    void SetRoundAmount(int v);
    CButtonState State() const { return FState; }
    void SetState(CButtonState Value);
    bool FlatButton() const { return FFlatBT; }
    void SetFlatButton(bool v);
    bool FlatComplete() const { return FFlatComplete; }
    void SetFlatComplete(bool v);
    const std::shared_ptr<CButtonColors> &Colors() const { return FColors; }
    void SetColors(std::shared_ptr<CButtonColors> v);
    // The Preset property's writer is ApplyPreset.
    const std::shared_ptr<CButtonPresets> &Preset() const { return FPreset; }
    const std::shared_ptr<CButtonUnderLine> &UnderLine() const { return FUnderLine; }
    void SetUnderLine(std::shared_ptr<CButtonUnderLine> v);
    const std::shared_ptr<CButtonColors> &TextColors() const { return FTextColors; }
    void SetTextColors(std::shared_ptr<CButtonColors> v);
    const std::shared_ptr<CButtonPen> &Pen() const { return FPen; }
    void SetPen(std::shared_ptr<CButtonPen> v);
    const std::shared_ptr<CButtonAnimations> &Animations() const { return FAnimations; }
    void SetAnimations(std::shared_ptr<CButtonAnimations> v);
    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    // Inherited properties with the platform's meaning.
    // Color: the colour around the shrunk image; with ParentColor on it is the parent's.
    plat::TColor Color() const;
    void SetColor(plat::TColor v); // also switches ParentColor off
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool v); // switched off, keeps the colour last taken from the parent
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool v);
    // The button's own Enabled flag (a disabled parent does not grey the button's look).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v) { setEnabled(v); } // repaints through changeEvent

    // Methods.
    void Paint() override; // immediate synchronous repaint (nothing without a parent)
    void Invalidate();  // later repaint, global sync, Paint now, accent colours
    void SetFocus();
    void Click();
    void ApplyPreset(std::shared_ptr<CButtonPresets> Value);
    bool CheckForGlobalSync();
    void ApplyAccentColor();
    void Animation(bool undo);
    void StTimer();
    void FTimerAct();
    plat::TColor FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat, bool gradient) const;
    plat::TColor FadeTextColor(CButtonState from, CButtonState to, int progress) const;
    static plat::TColor ClrGray(plat::TColor color);

    // Runs the paint preparation (syncs, accent, preset, outer colour) and renders
    // the whole button into an image of its size; a null image without a parent.
    // The image is at the button's device pixel ratio, or at the ratio given.
    QImage PaintToImage();
    QImage PaintToImage(qreal devicePixelRatio);
    // The button as composed by the last paint preparation, without touching settings.
    QImage RenderImage();
    QImage RenderImage(qreal devicePixelRatio);

    // Read-only views of the animation state.
    CButtonState PreviousState() const { return FPreviousState; }
    int ShX() const { return FShX; }
    int ShY() const { return FShY; }
    bool FadeTimerActive() const { return FadeAnim.isActive(); }

    // "The application is the active one"; tests may replace the answer (empty: real).
    static void SetApplicationActiveSource(std::function<bool()> source);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class CButtonPainter;
    friend class CButtonDialogKeys;

    void Notify();
    void PrepareForPaint();
    void SyncOuterColor();
    void ApplyPresetColors();
    void ApplyKindSettings(CButtonPreset kind);
    void AnimateAtDraw(bool undo);
    void AnimateComponent(bool undo);
    void PressDelay() const;
    bool IsApplicationActive() const;
    // A dialog key (Enter/Escape) for this button's window; true when it clicked.
    bool HandleDialogKey(int key, Qt::KeyboardModifiers modifiers);

    QString FAuthor, FSite, FVersion;
    std::shared_ptr<CButtonPresets> FPreset;
    std::shared_ptr<CButtonColors> FColors;
    std::shared_ptr<CButtonPen> FPen;
    plat::TPicture FBitmap;
    plat::TColor FMBTColor = 0;
    std::shared_ptr<CButtonColors> FTextColors;
    std::shared_ptr<CButtonAnimations> FAnimations;
    bool FTransparent = false;
    bool FCustTColor = false;
    bool FFlatBT = false;
    bool FFlatComplete = false;
    bool FEnableCaption = false;
    bool FCancel = false;
    bool FDefault = false;
    int w = 0, h = 0, fs = 0; // per-step change of the component press animation
    std::shared_ptr<CButtonGradientSet> FGradientSet;
    std::shared_ptr<CButtonFontAutoSize> FFontAutoSize;
    std::shared_ptr<CButtonUnderLine> FUnderLine;
    CButtonIcon FCIcon = cicNone;
    plat::TModalResult FModalResult = plat::mrNone;
    int FRoundAmount = 0;
    QString FText;
    QString FSubText;
    bool FEnableSubText = false;
    CButtonState FState = mbsLeave;
    CButtonState FPreviousState = mbsLeave;
    plat::TFont FFont;
    plat::TFont FSubTextFont;
    plat::TAlignment FAlign = plat::taLeftJustify;
    TControlStyle FControlStyle = 0;
    int FShX = 0, FShY = 0;
    CPosition FImageLayout = cpLeft;
    int FTxtWSpace = 0;
    QString FSegoeIcon;
    bool FSegoeMetro = false;
    CAccentColor FAccent = acNone;
    QTimer FadeAnim;
    plat::TColor FColor = plat::clWindow;
    bool FParentColor = true;
    bool FPrepared = false;     // paint preparation already done for the pending repaint
    bool FInPaintEvent = false; // no nested repaint from inside a paint
    bool FPressing = false;     // the press animation holds the UI thread
    bool FFormFocused = false;  // the focused control of its window, whether or not the window is active
};

} // namespace lumo
