// The fade colours of CButton: its face may fade between gradient colours or
// completely flat ones, and its caption fades too.
#include "controls/button/Lumo.Button.h"

namespace lumo {

plat::TColor CButton::FadeBrushColor(CButtonState from, CButtonState to, int progress, bool flat, bool gradient) const
{
    return Faded(
        [&](CButtonState state) {
            if (gradient)
                return FGradientSet->ForState(state);
            if (flat)
                return FlatColor(state, FFlatComplete);
            return FColors->ForState(state);
        },
        from, to, progress);
}

plat::TColor CButton::FadeTextColor(CButtonState from, CButtonState to, int progress) const
{
    return Faded([&](CButtonState state) { return FTextColors->ForState(state); }, from, to, progress);
}

} // namespace lumo
