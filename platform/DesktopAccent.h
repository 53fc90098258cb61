#pragma once
// The accent colour the desktop publishes through the freedesktop settings portal
// (org.freedesktop.appearance, key accent-color). It is asked for without waiting
// and kept here; the portal's change signal updates it. Reading it never touches the
// bus, so painting code may read it at any time.
#include <QVariant>
#include <optional>

#include "platform/Colors.h"

class QDBusConnection; // callers that pass a bus of their own include QtDBus

namespace plat {

// Asks the portal on this bus for the accent (ReadOne, or Read on a portal older
// than ReadOne; the answer arrives through the event loop, a silent portal gives up
// after a short time-out) and follows its change signal. A bus that is not
// connected leaves the accent unset. Replaces an earlier watch.
void WatchDesktopAccent(const QDBusConnection &bus);
// The same on the session bus, where the desktop's portal runs.
void WatchDesktopAccent();
// Forgets the accent and stops following the portal.
void StopWatchingDesktopAccent();

// The desktop's accent; unset while unknown, when the desktop publishes none, or
// when its value is out of range.
std::optional<TColor> DesktopAccent();
// Counts the changes of DesktopAccent(), so a cache built on it knows to refresh.
unsigned DesktopAccentGeneration();
// True from a watch's start until the portal's first answer (or its failure).
bool DesktopAccentPending();

// The colour of a portal value: a structure of three doubles (red, green, blue in
// 0..1, sRGB), possibly inside variants. Another shape, or a channel outside 0..1,
// gives no colour, as the portal asks for out-of-range values.
std::optional<TColor> AccentFromPortalValue(const QVariant &value);

} // namespace plat
