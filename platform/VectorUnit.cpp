/*
 * Issues vzeroupper after a run-time check for AVX, and does nothing on processors other than x86.
 */
#include "platform/VectorUnit.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace plat {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The target attribute allows AVX in this function alone, so call it only after the check.
__attribute__((target("avx"))) void ZeroUpperHalves()
{
    _mm256_zeroupper();
}

} // namespace

void ClearUpperVectorHalves()
{
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        ZeroUpperHalves();
}

#else

void ClearUpperVectorHalves() {}

#endif

} // namespace plat
