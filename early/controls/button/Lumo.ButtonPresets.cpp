// Presets and the program-wide preset of the earlier CButton: eleven kinds, the
// preset colour always applied (there is no accent mode), and no common step that
// resets the alternative colours.
#include <optional>

#include "early/controls/button/Lumo.Button.h"
#include "lib/Lumo.ColorUtils.h"

namespace early {

namespace {

// OnKeepSpeed turns the fade on and leaves the speed already set; On10 also sets the speed to 10.
enum class Fade { Off, OnKeepSpeed, On10 };

struct FontSetting {
    const char *name;
    int size;
};

struct PressSetting {
    int shrinkAmount;
    int delay;
};

// The settings one preset kind writes; empty optionals leave a setting alone.
struct KindSettings {
    CButtonAnimateEngine engine;
    bool formSyncedColor;
    bool alternativeColors;
    int roundAmount;
    FontSetting font;
    int penWidth;
    bool fluentUnderline; // on, round, 6; otherwise only switched off
    std::optional<PressSetting> press; // empty: press animation off
    bool roundTransparent;
    Fade fade;
};

constexpr FontSetting kSemibold12{"Segoe UI Semibold", 12};
constexpr FontSetting kSegoe10{"Segoe UI", 10};
constexpr FontSetting kTahoma8{"Tahoma", 8};

// The rows are filled by position, so a field added to KindSettings needs its value at the same
// place in each row.
std::optional<KindSettings> SettingsOf(CButtonPreset kind)
{
    switch (kind) {
    case cbprFluent: return KindSettings{cbneAtDraw, true, false, 10, kSemibold12, 0, true, {}, true, Fade::On10};
    case cbprFluentRound: return KindSettings{cbneAtDraw, true, false, 25, kSemibold12, 0, true, {}, true, Fade::On10};
    case cbprMetro: return KindSettings{cbneAtDraw, false, false, 0, kSemibold12, 2, false, {}, false, Fade::Off};
    case cbprMetroSimple: return KindSettings{cbneAtDraw, false, false, 0, kSemibold12, 0, false, {}, false, Fade::Off};
    case cbprMetroFade: return KindSettings{cbneAtDraw, false, false, 0, kSemibold12, 2, false, {}, false, Fade::OnKeepSpeed};
    case cbprFluentGray: return KindSettings{cbneComponent, false, true, 0, kSegoe10, 3, false, PressSetting{2, 2}, false, Fade::On10};
    case cbprClassic:
    case cbprNewClassic: return KindSettings{cbneAtDraw, false, false, 0, kTahoma8, 1, false, {}, false, Fade::On10};
    case cbprWin32: return KindSettings{cbneAtDraw, false, true, 0, kTahoma8, 1, false, {}, false, Fade::On10};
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

plat::TColor CButtonPresets::ChangeColorSat(plat::TColor color, int amount) { return lumo::ColorShift(color, amount); }

// Only loads the program-wide kind and colour into this button's own preset and reports whether it
// did; the look changes when ApplyPreset runs.
bool CButton::CheckForGlobalSync()
{
    if (!GlobalSync)
        return false;
    FPreset->SetKind(gspreset);
    FPreset->SetColor(gspresetcolor);
    return true;
}

// A null Value applies the current preset again; otherwise the button shares ownership of the
// object passed in.
void CButton::ApplyPreset(std::shared_ptr<CButtonPresets> Value)
{
    if (Value)
        FPreset = std::move(Value);
    const CButtonPreset kind = FPreset->Kind();
    if (kind == cbprCustom)
        return;
    // A pen marked as an exception blocks the whole preset, not just the pen colour;
    // cbprGlobalApplyColor still goes through.
    if (FPen->GlobalPresetExcept() && kind != cbprGlobalApplyColor)
        return;
    if (kind == cbprGlobalApplyColor)
        FPreset->SetColor(gspresetcolor);
    // The colours must come first: the kind's settings overwrite some of them, and cbprMetro reads
    // the pen colour that may have been set here.
    ApplyPresetColors();
    ApplyKindSettings(kind);
    // With the kind back at cbprCustom, later calls return early and leave changes made by hand
    // alone.
    if (FPreset->ApplyOnce())
        FPreset->SetKind(cbprCustom);
}

// Colours derived from Preset.Color.
void CButton::ApplyPresetColors()
{
    const plat::TColor p = FPreset->Color();
    // White has its own branch because shifting it up by 40 clamps to white again and a white
    // caption would vanish on it. Hover is therefore darker, 0xE6E6E6, and pressing inverts to
    // white on black.
    if (p == 0xFFFFFF) {
        StoreStateColors(*FTextColors, 0x000000, 0x000000, 0xFFFFFF);
        if (FPreset->PenColorAuto())
            FPen->SetColor(0x000000);
        StoreStateColors(*FColors, CButtonPresets::ChangeColorSat(0xFFFFFF, -25), 0xFFFFFF, 0x000000);
        FColors->SetBLine(0x000000);
        return;
    }
    // The argument is evaluated before the call stores anything, so the pressed caption derives
    // from the previous Leave colour: a white one gives 0xFAFAFA.
    StoreStateColors(*FTextColors, 0xFFFFFF, 0xFFFFFF, CButtonPresets::ChangeColorSat(FTextColors->Leave(), -5));
    if (FPreset->PenColorAuto())
        FPen->SetColor(0xFFFFFF);
    // For p = 0x804020 hover is 0xA86848 and pressed is 0x581800, the last channel stopping at 0.
    StoreStateColors(*FColors, CButtonPresets::ChangeColorSat(p, 40), p, CButtonPresets::ChangeColorSat(p, -40));
    FColors->SetBLine(CButtonPresets::ChangeColorSat(p, -40));
}

void CButton::ApplyKindSettings(CButtonPreset kind)
{
    const std::optional<KindSettings> s = SettingsOf(kind);
    // cbprGlobalApplyColor ends here: it changes colours but no font, pen width or animation.
    if (!s)
        return;
    FAnimations->SetPAAnimateEngine(s->engine);
    FPen->SetFormSyncedColor(s->formSyncedColor);
    FPen->SetEnableAlternativeColors(s->alternativeColors);
    FRoundAmount = s->roundAmount;
    FFont.Name = QString::fromLatin1(s->font.name);
    FFont.SetSize(s->font.size);
    FFont.Bold = FFont.Italic = FFont.Underline = FFont.StrikeOut = false;
    FPen->SetWidth(s->penWidth);
    FFlatBT = false;
    // Stored without the underline's own repaint: this runs inside a paint.
    if (s->fluentUnderline)
        FUnderLine->Store(true, true, 6);
    else
        FUnderLine->Store(false, FUnderLine->UnderLineRound(), FUnderLine->UnderLineThicknes());
    // Without press settings, the shrink amount and delay keep their values for when the animation
    // is turned on again.
    FAnimations->SetPressAnimation(s->press.has_value());
    if (s->press) {
        FAnimations->SetPAShrinkAmount(s->press->shrinkAmount);
        FAnimations->SetPADelay(s->press->delay);
    }
    FTransparent = s->roundTransparent;
    FAnimations->SetFadeAnimation(s->fade != Fade::Off);
    if (s->fade == Fade::On10)
        FAnimations->SetFASpeed(10);

    // Fluent and FluentRound have no case below and keep the colours ApplyPresetColors derived.
    CButtonColors &c = *FColors;
    CButtonColors &t = *FTextColors;
    CButtonPen &pen = *FPen;
    switch (kind) {
    case cbprMetro: {
        // The pressed face turns white only with a white pen, otherwise black, and the caption
        // takes the opposite. A white preset with automatic pen colour has a black pen, so it
        // presses to white on black.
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
    // Fixed colours replace the derived ones here and in the cases below, so of the preset colour
    // only BLine remains. The pen colour is overwritten even when PenColorAuto is off.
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
        // The pen colour is the only setting in which these two kinds differ here.
        pen.SetColor(kind == cbprClassic ? 0x808080 : 0xFF0000);
        break;
    case cbprWin32:
        StoreStateColors(c, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC);
        StoreStateColors(t, plat::clWindowText, plat::clWindowText, plat::clWindowText);
        pen.SetColor(0xADADAD);
        // The alternative pen colours go with the alternativeColors flag, which SettingsOf sets
        // for this kind and cbprFluentGray alone.
        pen.SetAltHoverColor(0xD77800);
        pen.SetAltPressColor(0x995400);
        break;
    default:
        break;
    }
}

} // namespace early
