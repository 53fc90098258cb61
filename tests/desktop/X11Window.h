#pragma once
// What the X server tells about windows, and what a pager asks of the window
// manager, on a connection of the test's own: whether a window manager runs, the
// state it gives a window, where a window lies, the managed windows of a process,
// the keyboard focus, and requests to close or activate a window.
#include <QList>
#include <QPoint>
#include <QStringList>

#include <optional>

namespace x11test {

// True once a window manager that follows the desktop conventions (EWMH) has
// announced itself on the root window.
bool WindowManagerRuns();

// The names of the atoms in the window's _NET_WM_STATE (empty when it has none).
QStringList NetWmState(unsigned long window);

// Where a point of the window (in its own pixels) lies on the screen, as the server
// places it; nothing when the window is gone.
std::optional<QPoint> ScreenPosition(unsigned long window, QPoint inWindow);

// Whether the window is mapped with all its ancestors (false when it is gone).
bool Viewable(unsigned long window);

// The windows the window manager manages (_NET_CLIENT_LIST) that belong to process
// pid (_NET_WM_PID) and have this window type (_NET_WM_WINDOW_TYPE_DIALOG ...).
QList<unsigned long> ManagedWindows(qint64 pid, const char *type);

// The window that has the keyboard focus (0 when none).
unsigned long FocusedWindow();

// Asks the window manager to close the window, as a pager or a taskbar does
// (_NET_CLOSE_WINDOW to the root window); true when the request went out.
bool RequestClose(unsigned long window);

// Asks the window manager to activate the window (_NET_ACTIVE_WINDOW).
bool RequestActivation(unsigned long window);

} // namespace x11test
