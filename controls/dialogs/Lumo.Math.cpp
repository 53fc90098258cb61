/*
 * Range and percentage helpers that calculate in double, so int32_t sums cannot overflow.
 */
#include "controls/dialogs/Lumo.Math.h"

#include "platform/Delphi.h"

namespace lumo {

bool WithinRange(int32_t Value, int32_t Center, double Tolerance)
{
    const double value = Value;
    return Center - Tolerance <= value && value <= Center + Tolerance;
}

int PercentOf(int32_t Value, int32_t Percent)
{
    // 33 % of 50 is 16.5, giving 16; -50 gives -16.
    return static_cast<int>(plat::Trunc(Percent / 100.0 * Value));
}

} // namespace lumo
