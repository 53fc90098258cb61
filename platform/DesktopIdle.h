#pragma once
// The time since the last input anywhere on a Wayland desktop. A Wayland client
// sees only its own input, so the desktop is asked over the session bus: GNOME's
// Mutter idle monitor (GetIdletime, milliseconds), else the freedesktop screen
// saver service of KDE and others (GetSessionIdleTime, seconds). Questions are
// sent without waiting and the last answer is kept here, so reading it never
// touches the bus; a service that fails or stays silent counts as none.
#include <cstdint>
#include <optional>

class QDBusConnection; // callers that pass a bus of their own include QtDBus

namespace plat {

// Starts asking the desktop on this bus. A bus that is not connected gives no
// answer. Replaces an earlier watch.
void WatchDesktopIdle(const QDBusConnection &bus);
// The same on the session bus, when the session is a Wayland one (the Wayland
// platform, or X11 through XWayland, whose screen saver extension sees X clients
// only); on a plain X11 session it does nothing.
void WatchDesktopIdle();
// Forgets the answers and stops asking.
void StopWatchingDesktopIdle();

// Tick count (GetTickCount's clock) of the last input the desktop reported;
// unset without a watch or while no service has answered. Asks again, without
// waiting, when the kept answer is older than a second.
std::optional<uint32_t> DesktopLastInputTick();
// True while a question is on its way (for tests that wait for the answer).
bool DesktopIdlePending();

} // namespace plat
