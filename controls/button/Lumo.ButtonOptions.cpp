/*
 * Picks a gradient's end colour by button state; anything but mbsEnter or mbsDown gets FLeave.
 */
#include "controls/button/Lumo.ButtonOptions.h"

namespace lumo {

plat::TColor CButtonGradientSet::ForState(CButtonState state) const
{
    switch (state) {
    case mbsEnter: return FEnter;
    case mbsDown: return FDown;
    default: return FLeave;
    }
}

} // namespace lumo
