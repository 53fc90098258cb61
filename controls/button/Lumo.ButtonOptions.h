#pragma once
// The option objects of CButton that only this revision has, and its own
// enumerations; the rest is shared with the earlier revision (controls/common).
#include <cstdint>

#include "controls/common/Lumo.ButtonCommonOptions.h"
#include "platform/Colors.h"

namespace lumo {

// Stored in one byte each, values in this order from 0.
enum CPosition : uint8_t { cpLeft, cpRight, cpTop, cpBottom };
enum CButtonIcon : uint8_t {
    cicNone, cicSegoeFluent, cicYes, cicNo, cicTrueYes, cicNoAllow, cicQuestion, cicWarning, cicStart, cicNext,
    cicBack, cicUp, cicDown, cicArrow, cicEnter, cicRetry, cicDownload, cicUpload, cicSearch, cicSearchL
};
enum CButtonPreset : uint8_t {
    cbprCustom, cbprFluent, cbprFluentFlat, cbprFluentRound, cbprMetro, cbprMetroLink, cbprMetroSimple,
    cbprMetroFade, cbprFluentGray, cbprClassic, cbprNewClassic, cbprGlobalApplyColor, cbprWin32, cbprAeroLink,
    cbprLink
};

using CButtonPresets = TButtonPresets<CButtonPreset>;

class CButtonGradientSet : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    plat::TColor Enter() const { return FEnter; }
    void SetEnter(plat::TColor v) { FEnter = v; }
    plat::TColor Leave() const { return FLeave; }
    void SetLeave(plat::TColor v) { FLeave = v; }
    plat::TColor Down() const { return FDown; }
    void SetDown(plat::TColor v) { FDown = v; }
    plat::TColor ForState(CButtonState state) const;

private:
    plat::TColor FEnter = 0xFF00FF;
    plat::TColor FLeave = 0x0000FF;
    plat::TColor FDown = 0x000080;
    bool FEnabled = false;
};

class CButtonFontAutoSize : public TMPersistent {
public:
    using TMPersistent::TMPersistent;
    bool Paint() const { return PaintOwnerButton(*this); }

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    int Max() const { return FMax; } // -1: no upper bound
    void SetMax(int v) { FMax = v; }
    int Min() const { return FMin; } // -1: no lower bound
    void SetMin(int v) { FMin = v; }

private:
    bool FEnabled = false;
    int FMax = -1;
    int FMin = -1;
};

} // namespace lumo
