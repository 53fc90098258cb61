#pragma once
// CButton, earlier revision: the push button of the earlier edition, made of the
// shared button core (controls/common/Lumo.ButtonCore.h). What this revision does
// differently is its types and kinds (EarlyRevision below), the base's virtual
// functions it overrides, its constructor defaults, its painter (a glyph written in
// front of the caption or a bitmap beside it, only the face faded) and its bitmap
// property. It has eleven presets, no accent colour, no parent colour and no dialog
// keys: the base's virtual functions for those keep their defaults.
#include <QImage>
#include <QString>
#include <algorithm>
#include <optional>

#include "controls/common/Lumo.ButtonCore.h"
#include "early/controls/button/Lumo.ButtonOptions.h"
#include "platform/Colors.h"

namespace early {

class CButton;

// Program-wide preset shared by every button of this revision that does not opt out.
extern bool GlobalSync;
extern CButtonPreset gspreset;
extern plat::TColor gspresetcolor;

using lumo::Blend;
using lumo::TControlStyle;

// This revision's types and kinds.
struct EarlyRevision {
    using Icon = CButtonIcon;
    using Preset = CButtonPreset;
    using Presets = CButtonPresets;
    static constexpr Preset kCustom = cbprCustom;
    static constexpr Preset kGlobalApplyColor = cbprGlobalApplyColor;
    static bool GlobalSync() { return early::GlobalSync; }
    static Preset GlobalPreset() { return gspreset; }
    static plat::TColor GlobalPresetColor() { return gspresetcolor; }
    // Eleven kinds; cbprCustom and cbprGlobalApplyColor have no look of their own.
    static std::optional<lumo::ButtonLook> LookOf(Preset kind);
};

using CButtonCore = lumo::TButtonCore<EarlyRevision>;
using CButtonStateChange = CButtonCore::CButtonStateChange;

// The glyph text written in front of the caption for an icon (a trailing space
// belongs to the text).
QString GlyphText(CButtonIcon icon);

class CButton : public CButtonCore {
    Q_OBJECT
public:
    explicit CButton(QWidget *AOwner = nullptr);

    const QImage &BIcoBitmap() const { return FBitmap; }
    void SetBIcoBitmap(const QImage &v); // copies, then Invalidate

    plat::TColor FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat) const;
    QImage RenderImage() override;

protected:
    // Enter typed while focused shows the pressed face this long before the click.
    int EnterPressedPause() const override { return 100; }
    // A drawn press step: W div 500 (H div 500), at least one pixel.
    int PressStep(int extent) const override { return std::max(1, extent / 500); }

private:
    friend class CButtonPainter;

    QImage FBitmap;
};

} // namespace early

extern template class lumo::TButtonCore<early::EarlyRevision>;
