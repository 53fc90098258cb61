/*
 * The underline setters store a value and then repaint through PaintOwnerButton, while Store
 * writes without painting; the lookups map a button state to a colour.
 */
#include "controls/common/Lumo.ButtonCommonOptions.h"

#include "controls/common/Lumo.ButtonBase.h"

namespace lumo {

bool PaintOwnerButton(const TMPersistent &option)
{
    // An owner that is null or not a button gives null here: the setters have still stored their
    // value, but nothing is painted.
    auto *button = dynamic_cast<TButtonBase *>(option.Owner());
    if (button == nullptr)
        return false;
    button->Paint();
    return true;
}

void CButtonUnderLine::SetEnable(bool v)
{
    FUnderLn = v;
    Paint();
}

void CButtonUnderLine::SetUnderLineRound(bool v)
{
    FUnderLnRound = v;
    Paint();
}

void CButtonUnderLine::SetUnderLineThicknes(int v)
{
    FUnderThick = v;
    Paint();
}

void CButtonUnderLine::Store(bool enable, bool round, int thickness)
{
    FUnderLn = enable;
    FUnderLnRound = round;
    FUnderThick = thickness;
}

void CButtonColors::TextColorDefaults()
{
    FEnter = 0xFFFFFF;
    FLeave = 0xFFFFFF;
    FDown = 0xFFFFFF;
    FLine = 0x000000;
}

plat::TColor CButtonColors::ForState(CButtonState state) const
{
    switch (state) {
    case mbsEnter: return FEnter;
    case mbsDown: return FDown;
    // mbsLeave ends up here, as would a value outside the enumeration.
    default: return FLeave;
    }
}

plat::TColor CButtonPen::OuterColor(CButtonState state) const
{
    if (FEnablePenAlt && state == mbsDown)
        return FCPenDown;
    if (FEnablePenAlt && state == mbsEnter)
        return FCPenHover;
    // The resting state keeps the plain colour even with the alternative colours on.
    return FColor;
}

} // namespace lumo
