// Presets of CButton beyond the shared core: the accent colour, the common step
// before a kind's settings, the four kinds the earlier revision lacks and the
// settings only this revision has.
#include "controls/button/Lumo.Button.h"
#include "lib/Lumo.ColorUtils.h"
#include "lib/Lumo.Components.h"

namespace lumo {

std::optional<ButtonLook> CurrentRevision::LookOf(Preset kind)
{
    using L = ButtonLook;
    switch (kind) {
    case cbprFluent: return L::Fluent;
    case cbprFluentFlat: return L::FluentFlat;
    case cbprFluentRound: return L::FluentRound;
    case cbprMetro: return L::Metro;
    case cbprMetroLink: return L::MetroLink;
    case cbprMetroSimple: return L::MetroSimple;
    case cbprMetroFade: return L::MetroFade;
    case cbprFluentGray: return L::FluentGray;
    case cbprClassic: return L::Classic;
    case cbprNewClassic: return L::NewClassic;
    case cbprWin32: return L::Win32;
    case cbprAeroLink: return L::AeroLink;
    case cbprLink: return L::Link;
    default: return std::nullopt; // cbprCustom, cbprGlobalApplyColor
    }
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

// Every kind shows the caption, leaves the completely flat face and the parent's
// colour, and switches the alternative outer colours off before its own settings.
// These run inside a paint, so they store without the writers' repaint.
void CButton::ResetForPreset()
{
    FEnableCaption = true;
    FFlatComplete = false;
    StoreParentColor(false);
    FPen->SetEnableAlternativeColors(false);
}

void CButton::ApplyOwnLookSettings(ButtonLook look, const LookSettings &s)
{
    FEnableSubText = s.subTextEnabled;
    StoreParentColor(s.parentColor);
    if (look == ButtonLook::AeroLink || look == ButtonLook::Link)
        FCIcon = cicArrow;
    if (look == ButtonLook::AeroLink)
        FSubTextFont.SetSize(8);
}

} // namespace lumo
