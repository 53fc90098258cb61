#pragma once
// The earlier revision's own enumerations and its preset option class; the other
// option classes are the ones the current revision has too (controls/common).
#include <cstdint>

#include "controls/common/Lumo.ButtonCommonOptions.h"
#include "platform/Colors.h"

namespace early {

using lumo::CButtonAnimateEngine;
using lumo::CButtonAnimations;
using lumo::CButtonColors;
using lumo::CButtonPen;
using lumo::CButtonState;
using lumo::CButtonUnderLine;
using lumo::TMPersistent;
using lumo::cbneAtDraw;
using lumo::cbneComponent;
using lumo::mbsDown;
using lumo::mbsEnter;
using lumo::mbsLeave;

// Stored in one byte each, values in this order from 0.
enum CButtonIcon : uint8_t {
    cicNone, cicYes, cicNo, cicTrueYes, cicNoAllow, cicQuestion, cicWarning, cicStart, cicNext, cicBack, cicUp,
    cicDown, cicArrow, cicEnter, cicRetry, cicDownload, cicUpload, cicSearch, cicSearchL
};
enum CButtonPreset : uint8_t {
    cbprCustom, cbprFluent, cbprFluentRound, cbprMetro, cbprMetroSimple, cbprMetroFade, cbprFluentGray, cbprClassic,
    cbprNewClassic, cbprGlobalApplyColor, cbprWin32
};

class CButtonPresets : public lumo::TButtonPresets<CButtonPreset> {
public:
    using TButtonPresets::TButtonPresets;
    // An even shift of all three channels, clamped (what ColorShift computes).
    static plat::TColor ChangeColorSat(plat::TColor color, int amount);
};

} // namespace early
