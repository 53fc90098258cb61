#include "platform/SystemInfo.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <time.h>
#include <unistd.h>

#include "platform/DesktopIdle.h"
#include "platform/Exceptions.h"
#include "platform/X11Idle.h"

namespace plat {

namespace {
struct Sources {
    std::mutex lock;
    std::function<uint32_t()> tick;
    std::function<uint32_t()> lastInput;
    std::function<QDateTime()> now;
    std::function<OSVersion()> version;
};
Sources &Hooks()
{
    static Sources sources;
    return sources;
}

std::atomic<uint32_t> lastAppInput{0};

uint32_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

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
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

OSVersion GetOSVersion()
{
    std::lock_guard guard(Hooks().lock);
    return Hooks().version ? Hooks().version() : OSVersion{};
}

QString GetUserName()
{
    errno = 0;
    const passwd *entry = getpwuid(geteuid());
    if (entry == nullptr || entry->pw_name == nullptr)
        RaiseLastOSError(errno != 0 ? errno : ENOENT);
    return QString::fromLocal8Bit(entry->pw_name);
}

uint32_t GetTickCount()
{
    std::lock_guard guard(Hooks().lock);
    return Hooks().tick ? Hooks().tick() : MonotonicMs();
}

uint32_t GetLastInputTick()
{
    {
        std::lock_guard guard(Hooks().lock);
        if (Hooks().lastInput)
            return Hooks().lastInput();
    }
    const uint32_t own = lastAppInput.load();
    // The desktop's answer may be up to a second old: input to this program since
    // then is newer.
    if (const std::optional<uint32_t> desktop = DesktopLastInputTick())
        return static_cast<int32_t>(*desktop - own) > 0 ? *desktop : own;
    unsigned long idle = 0;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QueryX11IdleMs(idle))
        return GetTickCount() - static_cast<uint32_t>(idle);
    return own;
}

void NoteApplicationInput() { lastAppInput.store(GetTickCount()); }

void InstallInputTracker()
{
    NoteApplicationInput();
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(new InputTracker(QCoreApplication::instance()));
}

QDateTime Now()
{
    std::lock_guard guard(Hooks().lock);
    // UTC: no time-zone work on a hot path, and no daylight-saving jumps in cache ages.
    return Hooks().now ? Hooks().now() : QDateTime::currentDateTimeUtc();
}

void SetTickSource(std::function<uint32_t()> source)
{
    std::lock_guard guard(Hooks().lock);
    Hooks().tick = std::move(source);
}

void SetLastInputSource(std::function<uint32_t()> source)
{
    std::lock_guard guard(Hooks().lock);
    Hooks().lastInput = std::move(source);
}

void SetNowSource(std::function<QDateTime()> source)
{
    std::lock_guard guard(Hooks().lock);
    Hooks().now = std::move(source);
}

void SetOSVersionSource(std::function<OSVersion()> source)
{
    std::lock_guard guard(Hooks().lock);
    Hooks().version = std::move(source);
}

void MessageBeep(uint32_t) { QApplication::beep(); }

void Sleep(uint32_t milliseconds) { QThread::msleep(milliseconds); }

} // namespace plat
