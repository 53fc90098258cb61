// Presets and colour synchronisation of CButton: the program-wide preset, the
// accent colour and the fifteen preset kinds.
#include <optional>

#include "controls/button/Lumo.Button.h"
#include "lib/Lumo.ColorUtils.h"
#include "lib/Lumo.Components.h"

namespace lumo {

namespace {

enum class Fade { Off, OnKeepSpeed, On10 };

struct FontSetting {
    const char *name;
    int size;
    bool bold;
};

struct PressSetting {
    int shrinkAmount;
    int delay;
};

// The settings one preset kind writes (step 7); empty optionals leave a setting alone.
struct KindSettings {
    bool subTextEnabled;
    bool parentColor;
    CButtonAnimateEngine engine;
    bool formSyncedColor;
    bool alternativeColors;
    int roundAmount;
    std::optional<FontSetting> font;
    int penWidth;
    bool flat;
    bool fluentUnderline; // on, round, 6; otherwise only switched off
    std::optional<PressSetting> press; // empty: press animation off
    bool roundTransparent;
    Fade fade;
};

constexpr FontSetting kSemibold12{"Segoe UI Semibold", 12, false};
constexpr FontSetting kSemibold12Bold{"Segoe UI Semibold", 12, true};
constexpr FontSetting kSegoe10{"Segoe UI", 10, false};
constexpr FontSetting kTahoma8{"Tahoma", 8, false};

std::optional<KindSettings> SettingsOf(CButtonPreset kind)
{
    switch (kind) {
    case cbprFluent: return KindSettings{false, true, cbneAtDraw, true, false, 10, kSemibold12, 0, false, true, {}, true, Fade::On10};
    case cbprFluentFlat: return KindSettings{false, true, cbneAtDraw, true, false, 10, kSemibold12, 0, true, true, {}, true, Fade::On10};
    case cbprFluentRound: return KindSettings{false, true, cbneAtDraw, true, false, 25, kSemibold12, 0, false, true, {}, true, Fade::On10};
    case cbprMetro: return KindSettings{false, false, cbneAtDraw, false, false, 0, kSemibold12, 2, false, false, {}, false, Fade::Off};
    case cbprMetroLink: return KindSettings{true, false, cbneAtDraw, false, false, 0, kSemibold12Bold, 2, false, false, {}, false, Fade::Off};
    case cbprMetroSimple: return KindSettings{false, false, cbneAtDraw, false, false, 0, kSemibold12, 0, false, false, {}, false, Fade::Off};
    case cbprMetroFade: return KindSettings{false, false, cbneAtDraw, false, false, 0, kSemibold12, 2, false, false, {}, false, Fade::OnKeepSpeed};
    case cbprFluentGray: return KindSettings{false, false, cbneComponent, false, true, 0, kSegoe10, 3, false, false, PressSetting{2, 2}, false, Fade::On10};
    case cbprClassic:
    case cbprNewClassic: return KindSettings{false, false, cbneAtDraw, false, false, 0, kTahoma8, 1, false, false, {}, false, Fade::On10};
    case cbprWin32: return KindSettings{false, false, cbneAtDraw, false, true, 0, kTahoma8, 1, false, false, {}, false, Fade::On10};
    case cbprAeroLink: return KindSettings{true, false, cbneAtDraw, false, true, 0, {}, 1, false, false, {}, false, Fade::On10};
    case cbprLink: return KindSettings{true, false, cbneAtDraw, false, true, 0, {}, 3, false, false, {}, false, Fade::On10};
    default: return std::nullopt; // cbprCustom, cbprGlobalApplyColor
    }
}

void StoreStateColors(CButtonColors &c, plat::TColor enter, plat::TColor leave, plat::TColor down)
{
    c.SetEnter(enter);
    c.SetLeave(leave);
    c.SetDown(down);
}

} // namespace

bool CButton::CheckForGlobalSync()
{
    if (!GlobalSync)
        return false;
    FPreset->SetKind(gspreset);
    FPreset->SetColor(gspresetcolor);
    return true;
}

void CButton::ApplyAccentColor()
{
    if (FAccent == acNone)
        return;
    // Runs on the paint path: a locked or damaged store gives the default accent, quietly.
    const plat::TColor base = ColorShift(GetAccentColorForPaint(FAccent), 15);
    FColors->SetLeave(base);
    FColors->SetEnter(ColorShift(base, 40));
    FColors->SetDown(ColorShift(base, -40));
    FColors->SetBLine(ColorShift(base, -40));
}

void CButton::ApplyPreset(std::shared_ptr<CButtonPresets> Value)
{
    if (Value)
        FPreset = std::move(Value);
    const CButtonPreset kind = FPreset->Kind();
    if (kind == cbprCustom)
        return;
    if (FPen->GlobalPresetExcept() && kind != cbprGlobalApplyColor)
        return;
    if (kind == cbprGlobalApplyColor)
        FPreset->SetColor(gspresetcolor);
    if (FAccent == acNone)
        ApplyPresetColors();
    FEnableCaption = true;
    FFlatComplete = false;
    SetParentColor(false);
    FPen->SetEnableAlternativeColors(false);
    ApplyKindSettings(kind);
    if (FPreset->ApplyOnce())
        FPreset->SetKind(cbprCustom);
}

// Colours derived from Preset.Color (only without an accent mode).
void CButton::ApplyPresetColors()
{
    const plat::TColor p = FPreset->Color();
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

void CButton::ApplyKindSettings(CButtonPreset kind)
{
    const std::optional<KindSettings> s = SettingsOf(kind);
    if (!s)
        return;
    FEnableSubText = s->subTextEnabled;
    SetParentColor(s->parentColor);
    FAnimations->SetPAAnimateEngine(s->engine);
    FPen->SetFormSyncedColor(s->formSyncedColor);
    FPen->SetEnableAlternativeColors(s->alternativeColors);
    FRoundAmount = s->roundAmount;
    if (s->font) {
        FFont.Name = QString::fromLatin1(s->font->name);
        FFont.SetSize(s->font->size);
        FFont.Bold = s->font->bold;
        FFont.Italic = FFont.Underline = FFont.StrikeOut = false;
    }
    FPen->SetWidth(s->penWidth);
    FFlatBT = s->flat;
    // Stored without the underline's own repaint: this runs inside a paint.
    if (s->fluentUnderline)
        FUnderLine->Store(true, true, 6);
    else
        FUnderLine->Store(false, FUnderLine->UnderLineRound(), FUnderLine->UnderLineThicknes());
    FAnimations->SetPressAnimation(s->press.has_value());
    if (s->press) {
        FAnimations->SetPAShrinkAmount(s->press->shrinkAmount);
        FAnimations->SetPADelay(s->press->delay);
    }
    FTransparent = s->roundTransparent;
    FAnimations->SetFadeAnimation(s->fade != Fade::Off);
    if (s->fade == Fade::On10)
        FAnimations->SetFASpeed(10);

    CButtonColors &c = *FColors;
    CButtonColors &t = *FTextColors;
    CButtonPen &pen = *FPen;
    switch (kind) {
    case cbprMetro:
    case cbprMetroLink: {
        const bool whitePen = pen.Color() == 0xFFFFFF;
        c.SetBLine(0xFFFFFF);
        c.SetDown(whitePen ? 0xFFFFFF : 0x000000);
        t.SetDown(whitePen ? 0x000000 : 0xFFFFFF);
        break;
    }
    case cbprMetroSimple:
        c.SetDown(0x000000);
        c.SetBLine(0xFFFFFF);
        t.SetDown(0xFFFFFF);
        break;
    case cbprMetroFade:
        c.SetBLine(0xFFFFFF);
        break;
    case cbprFluentGray:
        StoreStateColors(c, 0x4E4E4E, 0x4E4E4E, 0x878787);
        StoreStateColors(t, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
        pen.SetColor(0x4E4E4E);
        pen.SetAltHoverColor(0x878787);
        pen.SetAltPressColor(0x878787);
        break;
    case cbprClassic:
    case cbprNewClassic:
        StoreStateColors(c, 0xFFFFFF, plat::clBtnFace, plat::clBtnShadow);
        StoreStateColors(t, plat::clWindowText, plat::clWindowText, plat::clWindowText);
        pen.SetColor(kind == cbprClassic ? 0x808080 : 0xFF0000);
        break;
    case cbprWin32:
        StoreStateColors(c, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC);
        StoreStateColors(t, plat::clWindowText, plat::clWindowText, plat::clWindowText);
        pen.SetColor(0xADADAD);
        pen.SetAltHoverColor(0xD77800);
        pen.SetAltPressColor(0x995400);
        break;
    case cbprAeroLink:
        StoreStateColors(c, 0xF0F0F0, 0xF0F0F0, 0xD8D8D8);
        StoreStateColors(t, 0xE54A07, 0xDA8B27, 0x732006);
        pen.SetColor(0xE1E1E1);
        pen.SetAltHoverColor(0xD8D8D8);
        pen.SetAltPressColor(0xC0C0C0);
        FCIcon = cicArrow;
        FSubTextFont.SetSize(8);
        break;
    case cbprLink:
        StoreStateColors(c, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC);
        StoreStateColors(t, 0xDA8B27, 0xDA8B27, 0xDA8B27);
        pen.SetColor(0xE1E1E1);
        pen.SetAltHoverColor(0xEAD2B4);
        pen.SetAltPressColor(0xF7E4CC);
        FCIcon = cicArrow;
        break;
    default:
        break;
    }
}

} // namespace lumo
