#include "platform/DesktopIdle.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <array>

#include "platform/SystemInfo.h"

namespace plat {

namespace {

// One desktop service that tells the idle time, and the unit of its answer.
struct IdleService {
    const char *service;
    const char *path;
    const char *interface;
    const char *method;
    uint64_t msPerUnit;
};

// Asked in this order; the first that answers is kept.
constexpr std::array<IdleService, 2> kServices{{
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime", 1},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "GetSessionIdleTime", 1000},
}};
constexpr size_t kNoService = kServices.size();

// An answer older than this is asked for again at the next reading.
constexpr uint32_t kRefreshMs = 1000;
// When no service answered, the desktop may still start one: try again this late.
constexpr uint32_t kRetryMs = 60000;
// A silent service counts as none after this long.
constexpr int kCallTimeoutMs = 1000;
// Idle times beyond this are reported as this, so tick arithmetic cannot wrap.
constexpr uint64_t kLongestIdleMs = 0x7FFFFFFF;

} // namespace

// Owns the questions in flight; destroying it drops them, so a late answer of an
// earlier watch changes nothing.
class DesktopIdleWatch : public QObject {
public:
    explicit DesktopIdleWatch(const QDBusConnection &bus) : bus_(bus) {}

    std::optional<uint32_t> LastInputTick()
    {
        if (ShouldAsk())
            Ask();
        return lastInput_;
    }

    bool Pending() const { return pending_; }

private:
    bool ShouldAsk() const
    {
        if (pending_ || !bus_.isConnected() || QThread::currentThread() != thread())
            return false;
        if (!askedAt_)
            return true;
        const uint32_t since = GetTickCount() - *askedAt_;
        return since >= (service_ == kNoService ? kRetryMs : kRefreshMs);
    }

    void Ask()
    {
        if (service_ == kNoService)
            service_ = 0;
        const IdleService &target = kServices[service_];
        const QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(target.service), QLatin1String(target.path),
                                           QLatin1String(target.interface), QLatin1String(target.method));
        pending_ = true;
        askedAt_ = GetTickCount();
        auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
            done->deleteLater();
            Answered(done->reply());
        });
    }

    void Answered(const QDBusMessage &reply)
    {
        pending_ = false;
        if (const std::optional<uint64_t> idleMs = IdleMs(reply)) {
            lastInput_ = GetTickCount() - static_cast<uint32_t>(std::min(*idleMs, kLongestIdleMs));
            return;
        }
        // This service is missing, failed or stayed silent: the next one, if any.
        lastInput_.reset();
        ++service_;
        if (service_ < kNoService)
            Ask();
    }

    // The answer in milliseconds; unset for an error or an answer of another type.
    std::optional<uint64_t> IdleMs(const QDBusMessage &reply) const
    {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
            return std::nullopt;
        const QVariant value = reply.arguments().constFirst();
        const uint64_t perUnit = kServices[service_].msPerUnit;
        if (value.metaType() == QMetaType::fromType<qulonglong>())
            return std::min<uint64_t>(value.toULongLong(), kLongestIdleMs / perUnit) * perUnit;
        if (value.metaType() == QMetaType::fromType<uint>())
            return std::min<uint64_t>(value.toUInt(), kLongestIdleMs / perUnit) * perUnit;
        return std::nullopt;
    }

    QDBusConnection bus_;
    size_t service_ = 0;
    bool pending_ = false;
    std::optional<uint32_t> askedAt_;
    std::optional<uint32_t> lastInput_;
};

namespace {
// Owned by the application object, so it is gone before the bus connections are
// torn down at exit.
QPointer<DesktopIdleWatch> watch;

bool WaylandSession()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

void WatchDesktopIdle(const QDBusConnection &bus)
{
    StopWatchingDesktopIdle();
    watch = new DesktopIdleWatch(bus);
    watch->setParent(QCoreApplication::instance());
    watch->LastInputTick(); // the first question, so an answer is there when first needed
}

void WatchDesktopIdle()
{
    if (WaylandSession())
        WatchDesktopIdle(QDBusConnection::sessionBus());
}

void StopWatchingDesktopIdle() { delete watch.data(); }

std::optional<uint32_t> DesktopLastInputTick()
{
    return watch ? watch->LastInputTick() : std::nullopt;
}

bool DesktopIdlePending() { return watch && watch->Pending(); }

} // namespace plat
