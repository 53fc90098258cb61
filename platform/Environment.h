#pragma once
// What the program asks of the desktop it runs on, piece by piece: the error box,
// the plain message box, the save dialog, the address handler, the clipboard, the
// clocks, the system's version and whether the application is the active one.
//
// A main window is given one (viewer/ViewerWindow.h) and uses it for what the
// window does itself. Code that no window hands one to (a control's own exception
// boundary, the clocks of SystemInfo.h, the earlier library's message box) uses the
// process environment: the desktop's, unless a test puts another in force for the
// test's scope (tests/support/ScopedEnvironment.h).
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/SystemInfo.h"

class QWidget;

namespace testsvc {
class TScopedEnvironment;
}

namespace plat {

struct TEnvironment {
    // The desktop's.
    TEnvironment();

    // Shows an error: a critical box with the application's title over the active
    // window (nothing without widgets, as in console use).
    std::function<void(const QString &message)> ReportError;
    // Shows a plain message: the application's title, one OK button, centred on the screen.
    std::function<void(const QString &text)> ShowMessage;
    // Asks for the name of a file to save, with a Qt name filter ("Name (*.ext)");
    // empty when cancelled. Choosing an existing file is not questioned.
    std::function<QString(QWidget *parent, const QString &filter)> AskSaveFileName;
    // Hands an address to the desktop's default handler.
    std::function<void(const QUrl &address)> OpenUrl;
    // Puts text on the clipboard.
    std::function<void(const QString &text)> CopyText;
    // Milliseconds of a monotonic clock, wrapping at 2^32 like GetTickCount.
    std::function<uint32_t()> TickCount;
    // TickCount's reading at the last keyboard or mouse input anywhere on the
    // desktop (SystemInfo.h, GetLastInputTick, says how it is found).
    std::function<uint32_t()> LastInputTick;
    // The current date and time, in UTC.
    std::function<QDateTime()> Now;
    // The system's version.
    std::function<OSVersion()> Version;
    // The application is the active one.
    std::function<bool()> ApplicationActive;
};

// The process environment. Held by the caller, it stays whole while a test's
// scope ends on another thread.
std::shared_ptr<const TEnvironment> ProcessEnvironment();

// Puts another process environment in force. Only the scoped override of
// tests/support does, and it puts the previous one back at its scope's end, so
// no test's environment outlives the test.
class TProcessEnvironment {
    friend class testsvc::TScopedEnvironment;
    // Returns the environment that was in force.
    static std::shared_ptr<const TEnvironment> Exchange(std::shared_ptr<const TEnvironment> next);
};

} // namespace plat
