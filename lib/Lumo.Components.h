#pragma once
// The system accent colour for controls that follow it, read from the registry
// store (where it holds none, the desktop's, platform/DesktopAccent) and cached for
// 30 seconds or until the desktop's accent changes, plus the library's custom accent.
#include "platform/Colors.h"

namespace lumo {

enum CAccentColor { acNone, acAccent, acAccentAdjust, acAccentCustom };

// acAccent: the stored accent; acAccentAdjust: the accent with its lightness pulled
// into 110..155; acAccentCustom: customaccent; anything else $D47800. A stored
// "AccentColor" of another type raises plat::ERegistryException.
plat::TColor GetAccentColor(CAccentColor kind);

// GetAccentColor for painting: never raises and never waits long. The store is read
// with a short busy time-out; a locked or damaged store or a value of another type
// gives the default accent ($D77800) until the next read, and the first such failure
// of the run is reported once as a warning on the standard error, never in a box.
plat::TColor GetAccentColorForPaint(CAccentColor kind);

// The library-wide custom accent ($C57517).
extern plat::TColor customaccent;

} // namespace lumo
