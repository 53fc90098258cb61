#pragma once
// What the X server tells about windows, asked on a connection of the test's own:
// whether a window manager runs, and the state it gives a window.
#include <QStringList>

namespace x11test {

// True once a window manager that follows the desktop conventions (EWMH) has
// announced itself on the root window.
bool WindowManagerRuns();

// The names of the atoms in the window's _NET_WM_STATE (empty when it has none).
QStringList NetWmState(unsigned long window);

} // namespace x11test
