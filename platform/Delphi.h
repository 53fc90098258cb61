#pragma once
// Arithmetic with the semantics the library's figures were worked out in:
// Round halves to even, Trunc and div toward zero, Ceil toward +inf, MulDiv rounds
// half away from zero in 64 bits.
#include <cmath>
#include <cstdint>

namespace plat {

inline int64_t Round(double v)
{
    return static_cast<int64_t>(std::nearbyint(v)); // default rounding mode: half to even
}

inline int64_t Trunc(double v) { return static_cast<int64_t>(std::trunc(v)); }

inline int64_t Ceil(double v) { return static_cast<int64_t>(std::ceil(v)); }

// Integer division and remainder truncate toward zero in C++ as in Pascal.
inline int Div(int a, int b) { return a / b; }

// a * b / c with the intermediate product in 64 bits, rounded half away from zero; -1 when c is 0.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const int64_t num = static_cast<int64_t>(a) * b;
    int64_t q = num / c;
    const int64_t r = num % c;
    const bool negative = (num < 0) != (c < 0);
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c))
        q += negative ? -1 : 1;
    return static_cast<int>(q);
}

} // namespace plat
