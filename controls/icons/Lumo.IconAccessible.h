#pragma once
// Screen readers see a CStandardIcon as a graphic named by its hint, or else by the
// symbol it shows (an error icon reads "Error").

namespace lumo {

// Called by every CStandardIcon constructor; registers once.
void RegisterIconAccessible();

} // namespace lumo
