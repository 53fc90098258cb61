#pragma once
// The state of the processor's vector unit around SSE code.

namespace plat {

// glibc's memcpy and memset take AVX-512 forms that leave the upper halves of the
// vector registers in use (a new thread's set-up already calls them). On some
// processors every SSE instruction then waits on those halves, and SSE loops run
// at half their speed or less. Clears them (one instruction) on processors with
// AVX; call it right before a long SSE loop.
void ClearUpperVectorHalves();

} // namespace plat
