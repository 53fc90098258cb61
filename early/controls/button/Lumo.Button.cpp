/*
 * Supplies what the shared button core leaves to this revision: its preset-to-look mapping, its
 * constructor defaults, its bitmap and its program-wide preset values. The core template is
 * instantiated here once, matching the extern declaration in the header. RenderImage hands the
 * button to a painter, which calls back into FadeBrushColor for the face colour.
 */
#include "early/controls/button/Lumo.Button.h"

#include "controls/common/Lumo.ButtonCoreImpl.h"
#include "early/controls/button/Lumo.ButtonPainter.h"

template class lumo::TButtonCore<early::EarlyRevision>;

namespace early {

bool GlobalSync = false;
CButtonPreset gspreset = cbprFluent;
plat::TColor gspresetcolor = 0xFF0000;

std::optional<lumo::ButtonLook> EarlyRevision::LookOf(Preset kind)
{
    using L = lumo::ButtonLook;
    switch (kind) {
    case cbprFluent: return L::Fluent;
    case cbprFluentRound: return L::FluentRound;
    case cbprMetro: return L::Metro;
    case cbprMetroSimple: return L::MetroSimple;
    case cbprMetroFade: return L::MetroFade;
    case cbprFluentGray: return L::FluentGray;
    case cbprClassic: return L::Classic;
    case cbprNewClassic: return L::NewClassic;
    case cbprWin32: return L::Win32;
    default: return std::nullopt; // cbprCustom, cbprGlobalApplyColor
    }
}

// The core's defaults, then this revision's own.
CButton::CButton(QWidget *AOwner) : CButtonCore(AOwner)
{
    // These run after the base constructor, so they replace the core's defaults.
    FAnimations->SetPAShrinkAmount(3);
    FPen->SetFormSyncedColor(true);
    FBitmap = QImage();
}

void CButton::SetBIcoBitmap(const QImage &v)
{
    // The deep copy gets its own cacheKey, which the painter's cache of transparent bitmaps is
    // keyed by. A null image stays null and brings the glyph back.
    FBitmap = v.copy();
    Invalidate();
}

// Only the face fades, and the flat colours have no completely flat variant.
plat::TColor CButton::FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat) const
{
    return Faded([&](CButtonState state) { return flat ? FlatColor(state, false) : FColors->ForState(state); },
                 from, to, progress);
}

plat::TColor CButtonPresets::ChangeColorSat(plat::TColor color, int amount) { return lumo::ColorShift(color, amount); }

QImage CButton::RenderImage() { return CButtonPainter(*this).Render(); }

} // namespace early
