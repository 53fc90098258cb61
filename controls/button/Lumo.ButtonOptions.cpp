#include "controls/button/Lumo.ButtonOptions.h"

#include "controls/button/Lumo.Button.h"

namespace lumo {

bool PaintOwnerButton(const TMPersistent &option)
{
    auto *button = qobject_cast<CButton *>(option.Owner());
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
    default: return FLeave;
    }
}

plat::TColor CButtonGradientSet::ForState(CButtonState state) const
{
    switch (state) {
    case mbsEnter: return FEnter;
    case mbsDown: return FDown;
    default: return FLeave;
    }
}

plat::TColor CButtonPen::OuterColor(CButtonState state) const
{
    if (FEnablePenAlt && state == mbsDown)
        return FCPenDown;
    if (FEnablePenAlt && state == mbsEnter)
        return FCPenHover;
    return FColor;
}

} // namespace lumo
