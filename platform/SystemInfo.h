#pragma once
// Facts about the machine and the user: OS version, account name, clocks, idle
// time, desktop beep, folders. The version and the clocks are the process
// environment's (Environment.h).
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace plat {

// The desktop reports a current system: 10.0.
struct OSVersion {
    int Major = 10;
    int Minor = 0;
};
OSVersion GetOSVersion();

// Account name of the effective user; raises EOSError when it cannot be read.
QString GetUserName();

// Milliseconds of a monotonic clock, wrapping at 2^32 like GetTickCount.
uint32_t GetTickCount();
// Tick count of the last keyboard or mouse input anywhere: on a Wayland session
// what the desktop reports over the session bus (or this program's own input, if
// newer), else the X11 screen saver idle time when available, else the
// application's own last input.
uint32_t GetLastInputTick();
// Records input seen by the application (installed as an event filter by InstallInputTracker).
void NoteApplicationInput();
// Tick count of the last input NoteApplicationInput recorded.
uint32_t LastApplicationInputTick();
// Installs an application-wide filter that records keyboard and mouse input.
void InstallInputTracker();

// The current date and time, in UTC.
QDateTime Now();

// MessageBeep stand-in: the desktop's beep. The type is the MessageBeep value.
void MessageBeep(uint32_t type);

// Blocks the calling thread for the given milliseconds.
void Sleep(uint32_t milliseconds);

} // namespace plat
