/*
 * Holds CButton's behaviour on top of the shared core: defaults, property setters, colour lookup,
 * rendering and the dialog-key test. Most setters store the value and then repaint, through Paint
 * for the button's own options and Invalidate for the picture and colours. Color follows the
 * parents while ParentColor is on, and SyncOuterColor hands the result to the pen. Drawing is left
 * to a CButtonPainter created for each render.
 */
#include "controls/button/Lumo.Button.h"

#include "controls/button/Lumo.ButtonAccessible.h"
#include "controls/button/Lumo.ButtonDialogKeys.h"
#include "controls/button/Lumo.ButtonPainter.h"
#include "controls/common/Lumo.ButtonCoreImpl.h"

// Pairs with the extern template declaration in the header: the core's members for this revision
// are instantiated here, from the Impl header included above.
template class lumo::TButtonCore<lumo::CurrentRevision>;

namespace lumo {

// Plain variables that CurrentRevision reads at each call, so assigning one repaints nothing by
// itself.
bool GlobalSync = false;
CButtonPreset gspreset = cbprFluent;
plat::TColor gspresetcolor = 0xFF0000;

namespace {

// The "Color" of any widget: a CButton's own, a "Color" property set by the
// program (a form or panel), else the widget's background colour.
plat::TColor WidgetColor(const QWidget *widget)
{
    // A parent that is itself a CButton may take its colour from its own parent, so this can
    // recurse up the chain.
    if (auto *button = qobject_cast<const CButton *>(widget))
        return button->Color();
    return buttoncore::FormColor(widget);
}

} // namespace

// The core's defaults, then this revision's own.
CButton::CButton(QWidget *AOwner) : CButtonCore(AOwner)
{
    RegisterButtonAccessible();
    FAlign = plat::taCenter;
    FEnableCaption = true;
    FGradientSet = std::make_shared<CButtonGradientSet>(this);
    FFontAutoSize = std::make_shared<CButtonFontAutoSize>(this);
    FSubText = QStringLiteral("Hello World!");
    FEnableSubText = false;
    FSubTextFont.Name = QStringLiteral("Segoe UI");
    FSubTextFont.SetSize(10);
    FSubTextFont.Color = 0xD7821A;
    FTxtWSpace = 10;
    FAccent = acAccentAdjust;
    ApplyAccentColor();
    FSegoeMetro = false;
    FSegoeIcon = QString(QChar(0xE734));
    FImageLayout = cpLeft;
    // The list keeps a raw pointer, which the destructor must take out again.
    CButtonDialogKeys::Register(this);
}

CButton::~CButton() { CButtonDialogKeys::Unregister(this); }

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

void CButton::SetBPicture(const plat::TPicture &v)
{
    FBitmap = v;
    Invalidate();
}

void CButton::SetShowCaption(bool v)
{
    FEnableCaption = v;
    Paint();
}

void CButton::SetUseAccentColor(CAccentColor v)
{
    FAccent = v;
    // With acNone the present colours stay, and PresetColorsApply starts to return true.
    if (v != acNone)
        ApplyAccentColor();
    Paint();
}

void CButton::SetGradientOptions(std::shared_ptr<CButtonGradientSet> v)
{
    // A null pointer keeps the current set, because FadeBrushColor dereferences it unchecked.
    if (v)
        FGradientSet = std::move(v);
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

void CButton::SetFlatComplete(bool v)
{
    FFlatComplete = v;
    // Turning the option off again leaves the underline disabled.
    if (v)
        FUnderLine->SetEnable(false);
    Paint();
}

plat::TColor CButton::Color() const
{
    if (FParentColor && parentWidget() != nullptr)
        return WidgetColor(parentWidget());
    return FColor;
}

// Like every writer of a platform property, the colour writers invalidate the
// button, which paints it at once.
void CButton::SetParentColor(bool v)
{
    StoreParentColor(v);
    Invalidate();
}

void CButton::StoreParentColor(bool v)
{
    // Color() must be read before the flag is cleared; afterwards it would only return the old
    // FColor.
    if (FParentColor && !v)
        FColor = Color();
    FParentColor = v;
}

void CButton::SetColor(plat::TColor v)
{
    FColor = v;
    FParentColor = false;
    Invalidate();
}

// The form-synced rule, else the parent's colour.
void CButton::SyncOuterColor()
{
    // With neither a form-synced pen nor ParentColor, the pen keeps its colour.
    if (FPen->FormSyncedColor())
        CButtonCore::SyncOuterColor();
    else if (FParentColor)
        FPen->SetColor(plat::TStyleManager::StyleColor(Color()));
}

// An extent of 120 gives 2.4, so 2 pixels; 20 gives 0.4, which rounds to 0 and is raised to 1.
int CButton::PressStep(int extent) const { return std::max<int>(1, int(plat::Round(extent / 50.0))); }

QImage CButton::PaintToImage(qreal devicePixelRatio)
{
    // Without a parent the result is a null image and no preparation runs.
    if (parentWidget() == nullptr)
        return {};
    PrepareForPaint();
    return RenderImage(devicePixelRatio);
}

QImage CButton::RenderImage() { return RenderImage(devicePixelRatioF()); }

// At the screen's ratio the caption and edges are drawn at its full resolution
// instead of being scaled up from logical pixels.
QImage CButton::RenderImage(qreal devicePixelRatio) { return CButtonPainter(*this).Render(devicePixelRatio); }

bool CButton::HandleDialogKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool wanted = (key == Qt::Key_Return && FDefault) || (key == Qt::Key_Escape && FCancel);
    // Only Shift, Ctrl and Alt count, so the keypad flag that comes with the keypad's Enter does
    // not block the click.
    const bool plain = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    const bool canFocus = isVisible() && isEnabled();
    if (!wanted || !plain || !canFocus)
        return false;
    plat::Guard([&] { Click(); });
    // No member is touched after the click, whose handler may have destroyed the button.
    return true;
}

} // namespace lumo
