/*
 * Answers questions about the system and user, taking version and clocks from ProcessEnvironment,
 * and keeps the tick of the application's own last input in one atomic. InputTracker, installed on
 * the application object, refreshes that tick as input events pass through it.
 */
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>

#include "platform/Environment.h"
#include "platform/Exceptions.h"

namespace plat {

namespace {
std::atomic<uint32_t> lastAppInput{0};

class InputTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            NoteApplicationInput();
            break;
        default:
            break;
        }
        // The base filter returns false, so input is only observed and still reaches its receiver.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

OSVersion GetOSVersion() { return ProcessEnvironment()->Version(); }

QString GetUserName()
{
    // getpwuid may return null without setting errno when there is no entry; clearing it first
    // keeps a stale code out and lets ENOENT stand in.
    errno = 0;
    const passwd *entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_name == nullptr)
        RaiseLastOSError(errno != 0 ? errno : ENOENT);
    return QString::fromLocal8Bit(entry->pw_name);
}

uint32_t GetTickCount() { return ProcessEnvironment()->TickCount(); }

uint32_t GetLastInputTick() { return ProcessEnvironment()->LastInputTick(); }

void NoteApplicationInput() { lastAppInput.store(GetTickCount()); }

uint32_t LastApplicationInputTick() { return lastAppInput.load(); }

void InstallInputTracker()
{
    // Counts installation as input, so idle time is not measured from tick 0.
    NoteApplicationInput();
    // The application is the tracker's parent and deletes it. Each call adds another tracker.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(new InputTracker(QCoreApplication::instance()));
}

QDateTime Now() { return ProcessEnvironment()->Now(); }

void MessageBeep(uint32_t) { QApplication::beep(); }

void Sleep(uint32_t milliseconds) { QThread::msleep(milliseconds); }

} // namespace plat
