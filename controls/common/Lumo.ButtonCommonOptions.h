#pragma once
// The option objects both button revisions share unchanged. Each groups a few
// settings; a button holds them by shared pointer, so several buttons may share
// one object and see its changes.
#include <cstdint>

#include "controls/common/MetroTools.h"
#include "platform/Colors.h"

namespace lumo {

// Stored in one byte each, values in this order from 0.
enum CButtonState : uint8_t { mbsLeave, mbsEnter, mbsDown };
enum CButtonAnimateEngine : uint8_t { cbneComponent, cbneAtDraw };

// The bar along the bottom edge; its writers repaint the owner.
class CButtonUnderLine : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }

    bool Enable() const { return FUnderLn; }
    void SetEnable(bool v);
    bool UnderLineRound() const { return FUnderLnRound; }
    void SetUnderLineRound(bool v);
    int UnderLineThicknes() const { return FUnderThick; }
    void SetUnderLineThicknes(int v);
    // All three at once without the repaint (presets write them inside a paint).
    void Store(bool enable, bool round, int thickness);

private:
    int FUnderThick = 6;
    bool FUnderLn = true;
    bool FUnderLnRound = true;
};

// One colour per state plus a line colour. Background colours by default; the
// caption set is made with TextColorDefaults().
class CButtonColors : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }
    // The caption colours a button starts with.
    void TextColorDefaults();

    plat::TColor Enter() const { return FEnter; }
    void SetEnter(plat::TColor v) { FEnter = v; }
    plat::TColor Leave() const { return FLeave; }
    void SetLeave(plat::TColor v) { FLeave = v; }
    plat::TColor Down() const { return FDown; }
    void SetDown(plat::TColor v) { FDown = v; }
    plat::TColor BLine() const { return FLine; }
    void SetBLine(plat::TColor v) { FLine = v; }
    // The colour of one state.
    plat::TColor ForState(CButtonState state) const;

private:
    plat::TColor FEnter = 0xD7821A;
    plat::TColor FLeave = 0xC57517;
    plat::TColor FDown = 0x8E5611;
    plat::TColor FLine = 0x8E5611;
};

class CButtonAnimations : public TMPersistent {
public:
    using TMPersistent::TMPersistent;

    bool PressAnimation() const { return FPAn; }
    void SetPressAnimation(bool v) { FPAn = v; }
    int PADelay() const { return FAnimdelay; } // milliseconds before each press step
    void SetPADelay(int v) { FAnimdelay = v; }
    int PAShrinkAmount() const { return FAnimshq; } // number of press steps
    void SetPAShrinkAmount(int v) { FAnimshq = v; }
    CButtonAnimateEngine PAAnimateEngine() const { return FAnimateEngine; }
    void SetPAAnimateEngine(CButtonAnimateEngine v) { FAnimateEngine = v; }
    bool FadeAnimation() const { return FFadeAnimation; }
    void SetFadeAnimation(bool v) { FFadeAnimation = v; }
    int FASpeed() const { return FFadeSpeed; } // number of fade steps
    void SetFASpeed(int v) { FFadeSpeed = v; }
    // Fade progress, 0 to FASpeed (not a published setting).
    int TimeProg() const { return FTimeProg; }
    void SetTimeProg(int v) { FTimeProg = v; }

private:
    bool FPAn = false;
    bool FFadeAnimation = true;
    int FAnimdelay = 2;
    int FAnimshq = 6;
    int FTimeProg = 0;
    int FFadeSpeed = 10;
    CButtonAnimateEngine FAnimateEngine = cbneAtDraw;
};

// The colour of everything outside the face (frame band and corners) and the frame width.
class CButtonPen : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor v) { FColor = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    bool EnableAlternativeColors() const { return FEnablePenAlt; }
    void SetEnableAlternativeColors(bool v) { FEnablePenAlt = v; }
    bool FormSyncedColor() const { return FSyncBgColor; }
    void SetFormSyncedColor(bool v) { FSyncBgColor = v; }
    plat::TColor AltHoverColor() const { return FCPenHover; }
    void SetAltHoverColor(plat::TColor v) { FCPenHover = v; }
    plat::TColor AltPressColor() const { return FCPenDown; }
    void SetAltPressColor(plat::TColor v) { FCPenDown = v; }
    bool GlobalPresetExcept() const { return exceptpreset; }
    void SetGlobalPresetExcept(bool v) { exceptpreset = v; }
    // The outer colour of a state: the alternative colours when they are on.
    plat::TColor OuterColor(CButtonState state) const;

private:
    plat::TColor FColor = plat::clWindow;
    int FWidth = 0;
    bool FEnablePenAlt = false;
    bool FSyncBgColor = false;
    plat::TColor FCPenDown = 0x000000;
    plat::TColor FCPenHover = 0x000000;
    bool exceptpreset = false;
};

// The preset settings besides its kind.
class TButtonPresetSettings : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }

    plat::TColor Color() const { return FrColor; }
    void SetColor(plat::TColor v) { FrColor = v; }
    bool PenColorAuto() const { return FAutoPen; }
    void SetPenColorAuto(bool v) { FAutoPen = v; }
    bool ApplyOnce() const { return FApplyOnce; }
    void SetApplyOnce(bool v) { FApplyOnce = v; }
    bool IgnoreGlobalSync() const { return FIgnGbSync; }
    void SetIgnoreGlobalSync(bool v) { FIgnGbSync = v; }

private:
    plat::TColor FrColor = 0xFF0000;
    bool FAutoPen = true;
    bool FApplyOnce = false;
    bool FIgnGbSync = false;
};

// The preset settings with the kind, over each revision's own enumeration of
// preset kinds (its first kind, value 0, is cbprCustom).
template <class TKind>
class TButtonPresets : public TButtonPresetSettings {
public:
    using TButtonPresetSettings::TButtonPresetSettings;

    TKind Kind() const { return FpKind; }
    void SetKind(TKind v) { FpKind = v; }

private:
    TKind FpKind{};
};

} // namespace lumo
