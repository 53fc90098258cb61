#pragma once
// CButton, earlier revision: the push button of the earlier edition. Its icon is
// a glyph written in front of the caption or a bitmap beside it; it fades only its
// face, has eleven presets, no accent colour and no dialog keys.
#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ModalResult.h"

namespace early {

class CButton;

// Program-wide preset shared by every button of this revision that does not opt out.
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

// The glyph text written in front of the caption for an icon (a trailing space
// belongs to the text).
QString GlyphText(CButtonIcon icon);

class CButton : public QWidget, public lumo::TOptionOwner {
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
    plat::TColor BmpTransparentColor() const { return FMBTColor; }
    void SetBmpTransparentColor(plat::TColor v);
    const QImage &BIcoBitmap() const { return FBitmap; }
    void SetBIcoBitmap(const QImage &v); // copies, then Invalidate
    CButtonIcon ButtonIcon() const { return FCIcon; }
    void SetButtonIcon(CButtonIcon v);
    bool BmpCustomTrColor() const { return FCustTColor; }
    void SetBmpCustomTrColor(bool v);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle v) { FControlStyle = v; }
    // The caption font; changing it through the reference does not repaint.
    const plat::TFont &Font() const { return FFont; }
    plat::TFont &Font() { return FFont; }
    void SetFont(const plat::TFont &v);
    QString Text() const { return FText; }
    void SetText(const QString &v);
    bool RoundTransparent() const { return FTransparent; }
    void SetRoundTransparent(bool v);
    int RoundAmount() const { return FRoundAmount; }
    void SetRoundAmount(int v);
    CButtonState State() const { return FState; }
    void SetState(CButtonState Value);
    bool FlatButton() const { return FFlatBT; }
    void SetFlatButton(bool v);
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

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool v);
    // The button's own Enabled flag (a disabled parent does not grey the button's look).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool v) { setEnabled(v); } // repaints through changeEvent

    // Methods.
    void Paint() override; // immediate synchronous repaint (nothing without a parent)
    void Invalidate();     // later repaint, global sync, Paint now
    void SetFocus();
    void Click();
    void ApplyPreset(std::shared_ptr<CButtonPresets> Value);
    bool CheckForGlobalSync();
    void Animation(bool undo);
    void StTimer();
    void FTimerAct();
    plat::TColor FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat) const;
    static plat::TColor ClrGray(plat::TColor color);

    // Runs the paint preparation (sync, preset, outer colour) and renders the whole
    // button into an image of its size; a null image without a parent.
    QImage PaintToImage();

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

    void Notify();
    void PrepareForPaint();
    void SyncOuterColor();
    void ApplyPresetColors();
    void ApplyKindSettings(CButtonPreset kind);
    void AnimateAtDraw(bool undo);
    void AnimateComponent(bool undo);
    void PressDelay() const;
    bool IsApplicationActive() const;
    QImage RenderImage();

    QString FAuthor, FSite, FVersion;
    std::shared_ptr<CButtonPresets> FPreset;
    std::shared_ptr<CButtonColors> FColors;
    std::shared_ptr<CButtonPen> FPen;
    QImage FBitmap;
    plat::TColor FMBTColor = 0;
    std::shared_ptr<CButtonColors> FTextColors;
    std::shared_ptr<CButtonAnimations> FAnimations;
    bool FTransparent = false;
    bool FCustTColor = false;
    bool FFlatBT = false;
    int w = 0, h = 0, fs = 0; // per-step change of the component press animation
    std::shared_ptr<CButtonUnderLine> FUnderLine;
    CButtonIcon FCIcon = cicNone;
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
};

} // namespace early
