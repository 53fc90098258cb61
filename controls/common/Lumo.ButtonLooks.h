#pragma once
// The looks a preset kind gives a button, shared by both button revisions. Each
// revision numbers its own preset kinds (the numbers are stored with a window
// layout) and maps them onto these looks; the current revision has all of them,
// the earlier one all but FluentFlat, MetroLink, AeroLink and Link.
#include <cstdint>
#include <optional>

#include "controls/common/Lumo.ButtonCommonOptions.h"

namespace lumo {

enum class ButtonLook : uint8_t {
    Fluent, FluentFlat, FluentRound, Metro, MetroLink, MetroSimple, MetroFade, FluentGray, Classic, NewClassic,
    Win32, AeroLink, Link
};

enum class LookFade : uint8_t { Off, OnKeepSpeed, On10 };

struct LookFont {
    const char *name;
    int size;
    bool bold;
};

struct LookPress {
    int shrinkAmount;
    int delay;
};

// The settings one look writes; empty optionals leave a setting alone. The sub-text
// and parent-colour settings exist only in the current revision, which applies them.
struct LookSettings {
    bool subTextEnabled;
    bool parentColor;
    CButtonAnimateEngine engine;
    bool formSyncedColor;
    bool alternativeColors;
    int roundAmount;
    std::optional<LookFont> font;
    int penWidth;
    bool flat;
    bool fluentUnderline; // on, round, 6; otherwise only switched off
    std::optional<LookPress> press; // empty: press animation off
    bool roundTransparent;
    LookFade fade;
};

LookSettings SettingsOf(ButtonLook look);

// The face, caption and outer colours a look writes over the preset colour's.
void StoreLookColors(ButtonLook look, CButtonColors &face, CButtonColors &caption, CButtonPen &pen);

// The three state colours at once (the line colour is left alone).
void StoreStateColors(CButtonColors &c, plat::TColor enter, plat::TColor leave, plat::TColor down);

} // namespace lumo
