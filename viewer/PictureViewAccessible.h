#pragma once
// Screen readers see a TPictureView as a graphic: "Picture" while it shows one,
// "No picture" while it is empty (a hint, when set, names it instead).

namespace glim {

// Called by every TPictureView constructor; registers once.
void RegisterPictureViewAccessible();

} // namespace glim
