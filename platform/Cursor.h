#pragma once
// The mouse pointer's display count: ShowCursor(false) lowers it, ShowCursor(true)
// raises it, and the pointer is hidden over the program's windows (a blank cursor)
// while the count is below zero.
namespace plat {

// Returns the new display count.
int ShowCursor(bool show);
// Whether the pointer is hidden now.
bool CursorHidden();

} // namespace plat
