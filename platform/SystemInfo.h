#pragma once
// Facts about the machine and the user: OS version, account name, clocks, idle
// time, desktop beep, folders. Clocks can be replaced by tests.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace plat {

// The layer reports a current system: 10.0.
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
// Installs an application-wide filter that records keyboard and mouse input.
void InstallInputTracker();

// The current date and time (replaceable for tests of caches).
QDateTime Now();

// Test hooks: replace the tick clock, the last-input source and the wall clock; an
// empty function restores the real one.
void SetTickSource(std::function<uint32_t()> source);
void SetLastInputSource(std::function<uint32_t()> source);
void SetNowSource(std::function<QDateTime()> source);
// Test hook: the reported OS version (an empty function restores 10.0).
void SetOSVersionSource(std::function<OSVersion()> source);

// MessageBeep stand-in: the desktop's beep. The type is the MessageBeep value.
void MessageBeep(uint32_t type);

// Blocks the calling thread for the given milliseconds.
void Sleep(uint32_t milliseconds);

} // namespace plat
