#pragma once
// Screen readers see a CButton as a push button named by its caption, or by its hint
// when the caption is a glyph (a star, a moon, an icon-font symbol) or not shown.

namespace lumo {

// Called by every CButton constructor; registers once.
void RegisterButtonAccessible();

} // namespace lumo
