#include "controls/button/Lumo.Button.h"

#include <QDialog>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "controls/button/Lumo.ButtonDialogKeys.h"
#include "controls/button/Lumo.ButtonAccessible.h"
#include "controls/button/Lumo.ButtonPainter.h"
#include "lib/Lumo.CPSharedLib.h"
#include "lib/Lumo.ColorUtils.h"
#include "platform/StyleManager.h"
#include "platform/Exceptions.h"
#include "platform/Timers.h"

namespace lumo {

bool GlobalSync = false;
CButtonPreset gspreset = cbprFluent;
plat::TColor gspresetcolor = 0xFF0000;

namespace {

// The "Color" of any widget: a CButton's own, a "Color" property set by the
// program (a form or panel), else the widget's background colour.
plat::TColor WidgetColor(const QWidget *widget)
{
    if (auto *button = qobject_cast<const CButton *>(widget))
        return button->Color();
    const QVariant color = widget->property("Color");
    if (color.isValid() && color.canConvert<int>())
        return color.toInt();
    return plat::FromQColor(widget->palette().color(widget->backgroundRole()));
}

} // namespace

CButton::CButton(QWidget *AOwner) : QWidget(AOwner)
{
    RegisterButtonAccessible();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    FVersion = QStringLiteral("1.3");
    FAuthor = QStringLiteral("Lumora Software");
    FSite = QStringLiteral("https://lumorasoftware.example/");
    FAlign = plat::taCenter;
    setFocusPolicy(Qt::StrongFocus);
    FEnableCaption = true;
    FGradientSet = std::make_shared<CButtonGradientSet>(this);
    FFontAutoSize = std::make_shared<CButtonFontAutoSize>(this);
    FColors = std::make_shared<CButtonColors>(this);
    FadeAnim.setInterval(plat::TimerInterval(1)); // 1 ms asked: the minimum period in practice
    FadeAnim.setSingleShot(false);
    connect(&FadeAnim, &QTimer::timeout, this, [this] {
        plat::Guard([&] {
            if (!FPressing) // the press animation holds the message loop in the original
                FTimerAct();
        });
    });
    FAnimations = std::make_shared<CButtonAnimations>();
    FTextColors = std::make_shared<CButtonColors>(this);
    FTextColors->TextColorDefaults();
    FUnderLine = std::make_shared<CButtonUnderLine>(this);
    FPreset = std::make_shared<CButtonPresets>(this);
    FPen = std::make_shared<CButtonPen>(this);
    FPen->SetWidth(2);
    FFont.Name = QStringLiteral("Segoe UI Semibold");
    FFont.SetSize(12);
    FFont.Color = 0xD7821A;
    FSubText = QStringLiteral("Hello World!");
    FEnableSubText = false;
    FSubTextFont.Name = QStringLiteral("Segoe UI");
    FSubTextFont.SetSize(10);
    FSubTextFont.Color = 0xD7821A;
    FTxtWSpace = 10;
    FCIcon = cicNone;
    FMBTColor = 0xFFFFFF;
    FAccent = acAccentAdjust;
    ApplyAccentColor();
    resize(110, 40);
    FText = QStringLiteral("Click me");
    FState = mbsLeave;
    FCustTColor = false;
    FSegoeMetro = false;
    FSegoeIcon = QString(QChar(0xE734));
    FImageLayout = cpLeft;
    FAnimations->SetFadeAnimation(true);
    FPen->SetWidth(0);
    FTransparent = true;
    FRoundAmount = 10;
    CButtonDialogKeys::Register(this);
}

CButton::~CButton()
{
    FadeAnim.stop();
    CButtonDialogKeys::Unregister(this);
}

// ---- property writers -------------------------------------------------------

void CButton::SetAllignment(plat::TAlignment v)
{
    FAlign = v;
    Paint();
}

void CButton::SetBSegoeMetro(bool v)
{
    FSegoeMetro = v;
    Paint();
}

void CButton::SetBSegoeIcon(const QString &v)
{
    FSegoeIcon = v;
    Paint();
}

void CButton::SetBImageLayout(CPosition v)
{
    FImageLayout = v;
    Paint();
}

void CButton::SetBmpTransparentColor(plat::TColor v)
{
    FMBTColor = v;
    Paint();
}

void CButton::SetBPicture(const plat::TPicture &v)
{
    FBitmap = v;
    Invalidate();
}

void CButton::SetButtonIcon(CButtonIcon v)
{
    FCIcon = v;
    Paint();
}

void CButton::SetBmpCustomTrColor(bool v)
{
    FCustTColor = v;
    Paint();
}

void CButton::SetShowCaption(bool v)
{
    FEnableCaption = v;
    Paint();
}

void CButton::SetUseAccentColor(CAccentColor v)
{
    FAccent = v;
    if (v != acNone)
        ApplyAccentColor();
    Paint();
}

void CButton::SetGradientOptions(std::shared_ptr<CButtonGradientSet> v)
{
    if (v)
        FGradientSet = std::move(v);
    Paint();
}

void CButton::SetFont(const plat::TFont &v)
{
    FFont = v;
    Paint();
}

void CButton::SetSubTextFont(const plat::TFont &v)
{
    FSubTextFont = v;
    Paint();
}

void CButton::SetFontAutoSize(std::shared_ptr<CButtonFontAutoSize> v)
{
    if (v)
        FFontAutoSize = std::move(v);
}

void CButton::SetText(const QString &v)
{
    FText = v;
    Paint();
}

void CButton::SetSubText(const QString &v)
{
    FSubText = v;
    Paint();
}

void CButton::SetSubTextEnabled(bool v)
{
    FEnableSubText = v;
    Paint();
}

void CButton::SetTextWallSpacing(int v)
{
    FTxtWSpace = v;
    Paint();
}

void CButton::SetRoundTransparent(bool v)
{
    FTransparent = v;
    Paint();
}

void CButton::SetRoundAmount(int v)
{
    FRoundAmount = v;
    Paint();
}

void CButton::SetFlatButton(bool v)
{
    FFlatBT = v;
    Paint();
}

void CButton::SetFlatComplete(bool v)
{
    FFlatComplete = v;
    if (v)
        FUnderLine->SetEnable(false);
    Paint();
}

// Option objects: the button holds the given object itself (a null one is refused).
void CButton::SetColors(std::shared_ptr<CButtonColors> v)
{
    if (v)
        FColors = std::move(v);
}

void CButton::SetUnderLine(std::shared_ptr<CButtonUnderLine> v)
{
    if (v)
        FUnderLine = std::move(v);
}

void CButton::SetTextColors(std::shared_ptr<CButtonColors> v)
{
    if (v)
        FTextColors = std::move(v);
}

void CButton::SetPen(std::shared_ptr<CButtonPen> v)
{
    if (v)
        FPen = std::move(v);
}

void CButton::SetAnimations(std::shared_ptr<CButtonAnimations> v)
{
    if (v)
        FAnimations = std::move(v);
}

plat::TColor CButton::Color() const
{
    if (FParentColor && parentWidget() != nullptr)
        return WidgetColor(parentWidget());
    return FColor;
}

void CButton::SetParentColor(bool v)
{
    if (FParentColor && !v)
        FColor = Color();
    FParentColor = v;
}

void CButton::SetColor(plat::TColor v)
{
    FColor = v;
    FParentColor = false;
}

void CButton::SetTabStop(bool v)
{
    // Without a tab stop the button still takes the focus when clicked.
    setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- methods ----------------------------------------------------------------

void CButton::SetState(CButtonState Value)
{
    StTimer();
    FPreviousState = FState;
    FState = Value;
    Paint();
}

void CButton::Notify()
{
    if (OnStateChange)
        OnStateChange(this, FState);
}

void CButton::Paint()
{
    if (parentWidget() == nullptr || FInPaintEvent)
        return;
    PrepareForPaint();
    if (!isVisible())
        return;
    FPrepared = true;
    repaint();
    FPrepared = false;
}

void CButton::Invalidate()
{
    update();
    if (!FPreset->IgnoreGlobalSync())
        CheckForGlobalSync();
    Paint();
    ApplyAccentColor();
}

void CButton::SetFocus() { setFocus(Qt::OtherFocusReason); }

void CButton::Click()
{
    const QPointer<CButton> alive(this);
    if (OnClick)
        OnClick(this);
    if (alive.isNull() || parentWidget() == nullptr)
        return;
    QWidget *form = window();
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        // mrNone is written too (it clears an earlier result) but keeps the dialog running.
        if (FModalResult != plat::mrNone)
            dialog->done(FModalResult);
        else
            dialog->setResult(plat::mrNone);
    } else {
        form->setProperty("ModalResult", FModalResult);
    }
}

void CButton::PrepareForPaint()
{
    if (!FPreset->IgnoreGlobalSync())
        CheckForGlobalSync();
    ApplyAccentColor();
    ApplyPreset(FPreset);
    SyncOuterColor();
}

void CButton::SyncOuterColor()
{
    if (FPen->FormSyncedColor()) {
        if (StrInArray(plat::TStyleManager::ActiveStyleName(), nothemes))
            FPen->SetColor(WidgetColor(window()));
        else
            FPen->SetColor(plat::TStyleManager::StyleColor(plat::clBtnFace));
    } else if (FParentColor) {
        FPen->SetColor(plat::TStyleManager::StyleColor(Color()));
    }
}

plat::TColor CButton::ClrGray(plat::TColor color)
{
    const plat::TColor rgb = plat::ColorToRGB(color);
    const int v = (plat::GetRValue(rgb) + plat::GetGValue(rgb) + plat::GetBValue(rgb)) / 3;
    return plat::RGB(v, v, v);
}

QImage CButton::PaintToImage() { return PaintToImage(devicePixelRatioF()); }

QImage CButton::PaintToImage(qreal devicePixelRatio)
{
    if (parentWidget() == nullptr)
        return {};
    PrepareForPaint();
    return RenderImage(devicePixelRatio);
}

QImage CButton::RenderImage() { return RenderImage(devicePixelRatioF()); }

// At the screen's ratio the caption and edges are drawn at its full resolution
// instead of being scaled up from logical pixels.
QImage CButton::RenderImage(qreal devicePixelRatio) { return CButtonPainter(*this).Render(devicePixelRatio); }

void CButton::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (parentWidget() == nullptr)
            return;
        FInPaintEvent = true;
        if (!FPrepared)
            PrepareForPaint();
        const QImage image = RenderImage();
        FInPaintEvent = false;
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    });
    FInPaintEvent = false;
}

// ---- input ------------------------------------------------------------------

void CButton::enterEvent(QEnterEvent *)
{
    plat::Guard([&] {
        if (OnMouseEnter)
            OnMouseEnter(this);
        SetState(mbsEnter);
        Notify();
    });
}

void CButton::leaveEvent(QEvent *)
{
    plat::Guard([&] {
        if (OnMouseLeave)
            OnMouseLeave(this);
        SetState(mbsLeave);
        Notify();
    });
}

void CButton::mousePressEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
        setFocus(Qt::MouseFocusReason);
        SetState(mbsDown);
        Notify();
        Animation(false);
    });
}

void CButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointer<CButton> alive(this);
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        if (event->button() == Qt::LeftButton && rect().contains(at))
            Click();
        if (alive.isNull())
            return;
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
        if (parentWidget() == nullptr)
            return;
        SetState(mbsEnter);
        Notify();
        Paint();
        Animation(true);
    });
}

void CButton::mouseMoveEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), at.x(), at.y());
    });
}

namespace {

// The character a key press types, as the original's key-press event sees it
// (Enter is #13, Ctrl+Enter #10); a null character when it types none. With Alt
// held a key is a menu/system key and types nothing.
QChar TypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & Qt::AltModifier)
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return (event->modifiers() & Qt::ControlModifier) ? QChar(10) : QChar(13);
    return event->text().isEmpty() ? QChar() : event->text().front();
}

} // namespace

void CButton::keyPressEvent(QKeyEvent *event)
{
    const QPointer<CButton> alive(this);
    bool handled = false;
    plat::Guard([&] {
        int key = event->key();
        if (OnKeyDown)
            OnKeyDown(this, key, event->modifiers());
        QChar typed = TypedCharacter(event);
        if (typed.isNull())
            return;
        if (OnKeyPress)
            OnKeyPress(this, typed);
        if (alive.isNull() || typed != QChar(13))
            return;
        handled = true;
        SetState(mbsDown);
        Notify();
        SetState(mbsEnter);
        Click();
    });
    if (handled)
        event->accept();
    else if (!alive.isNull())
        QWidget::keyPressEvent(event);
}

void CButton::keyReleaseEvent(QKeyEvent *event)
{
    plat::Guard([&] {
        int key = event->key();
        if (OnKeyUp)
            OnKeyUp(this, key, event->modifiers());
    });
    QWidget::keyReleaseEvent(event);
}

namespace {

// Focus that only follows the window being switched away from or a pop-up menu:
// the control stays its window's focused control, so it neither exits nor re-enters.
bool WindowLevelFocusChange(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

} // namespace

void CButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (FFormFocused && WindowLevelFocusChange(event))
        return; // back in a window where this button kept the focus
    FFormFocused = true;
    plat::Guard([&] {
        if (OnEnter)
            OnEnter(this);
        SetState(mbsEnter);
    });
}

void CButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (WindowLevelFocusChange(event))
        return;
    FFormFocused = false;
    plat::Guard([&] {
        if (OnExit)
            OnExit(this);
        SetState(mbsLeave);
    });
}

void CButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        plat::Guard([&] { Paint(); });
}

bool CButton::HandleDialogKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool wanted = (key == Qt::Key_Return && FDefault) || (key == Qt::Key_Escape && FCancel);
    const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool canFocus = isVisible() && isEnabled();
    if (!wanted || !plain || !canFocus)
        return false;
    plat::Guard([&] { Click(); });
    return true;
}

} // namespace lumo
