#pragma once
// The system accent colour for controls that follow it, read from the registry
// store and cached for 30 seconds, plus the library's custom accent.
#include "platform/Colors.h"

namespace lumo {

enum CAccentColor { acNone, acAccent, acAccentAdjust, acAccentCustom };

// acAccent: the stored accent; acAccentAdjust: the accent with its lightness pulled
// into 110..155; acAccentCustom: customaccent; anything else $D47800. A stored
// "AccentColor" of another type raises plat::ERegistryException.
plat::TColor GetAccentColor(CAccentColor kind);

// The library-wide custom accent ($C57517).
extern plat::TColor customaccent;

} // namespace lumo
