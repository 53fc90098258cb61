#pragma once
// Small numeric helpers of the dialog layout.
#include <cstdint>

namespace lumo {

// True when Center - Tolerance <= Value <= Center + Tolerance (both ends included).
bool WithinRange(int32_t Value, int32_t Center, double Tolerance);

// Percent % of Value, cut toward zero (worked out in floating point).
int PercentOf(int32_t Value, int32_t Percent);

} // namespace lumo
