#include "platform/DesktopAccent.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QtMath>

namespace plat {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("accent-color");
// The portal answers at once or not at all; the program does not wait for it anyway.
constexpr int kCallTimeoutMs = 2000;

std::optional<TColor> accent;
unsigned generation = 0;
bool pending = false;

void Publish(std::optional<TColor> value)
{
    if (value != accent) {
        accent = value;
        ++generation;
    }
}

int Channel(double v) { return qRound(v * 255); }

bool InRange(double v) { return v >= 0.0 && v <= 1.0; } // false for NaN too

} // namespace

// Owns the bus connection's signal hook and the calls in flight; destroying it
// drops both, so a late answer of an earlier watch changes nothing.
class DesktopAccentWatch : public QObject {
    Q_OBJECT
public:
    explicit DesktopAccentWatch(const QDBusConnection &bus) : bus_(bus) {}

    ~DesktopAccentWatch() override
    {
        if (following_)
            bus_.disconnect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                            SLOT(OnSettingChanged(QString, QString, QDBusVariant)));
    }

    void Start()
    {
        if (!bus_.isConnected())
            return;
        // The slot is found by its signature, which needs the argument type known by name.
        qRegisterMetaType<QDBusVariant>();
        following_ = bus_.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                  SLOT(OnSettingChanged(QString, QString, QDBusVariant)));
        pending = true;
        Ask(QStringLiteral("ReadOne"));
    }

private Q_SLOTS:
    void OnSettingChanged(const QString &ns, const QString &key, const QDBusVariant &value)
    {
        if (ns == kNamespace && key == kKey)
            Publish(AccentFromPortalValue(value.variant()));
    }

private:
    void Ask(const QString &method)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call << kNamespace << kKey;
        auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *done) {
            done->deleteLater();
            Answered(method, done->reply());
        });
    }

    void Answered(const QString &method, const QDBusMessage &reply)
    {
        // Portals before version 2 have only Read, which wraps the value once more.
        const bool older = reply.type() == QDBusMessage::ErrorMessage &&
                           reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        if (older && method == QStringLiteral("ReadOne")) {
            Ask(QStringLiteral("Read"));
            return;
        }
        pending = false;
        // No portal, no such setting or a failure: the desktop publishes no accent.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            Publish(std::nullopt);
        else
            Publish(AccentFromPortalValue(reply.arguments().constFirst()));
    }

    QDBusConnection bus_;
    bool following_ = false;
};

namespace {
// Owned by the application object, so it is gone before the bus connections are
// torn down at exit.
QPointer<DesktopAccentWatch> watch;
}

void WatchDesktopAccent(const QDBusConnection &bus)
{
    StopWatchingDesktopAccent();
    watch = new DesktopAccentWatch(bus);
    watch->setParent(QCoreApplication::instance());
    watch->Start();
}

void WatchDesktopAccent() { WatchDesktopAccent(QDBusConnection::sessionBus()); }

void StopWatchingDesktopAccent()
{
    delete watch.data();
    pending = false;
    Publish(std::nullopt);
}

std::optional<TColor> DesktopAccent() { return accent; }

unsigned DesktopAccentGeneration() { return generation; }

bool DesktopAccentPending() { return pending; }

std::optional<TColor> AccentFromPortalValue(const QVariant &value)
{
    QVariant inner = value;
    while (inner.metaType() == QMetaType::fromType<QDBusVariant>())
        inner = inner.value<QDBusVariant>().variant();
    if (inner.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = inner.value<QDBusArgument>();
    if (argument.currentSignature() != QStringLiteral("(ddd)"))
        return std::nullopt;
    double r = -1, g = -1, b = -1;
    argument.beginStructure();
    argument >> r >> g >> b;
    argument.endStructure();
    if (!InRange(r) || !InRange(g) || !InRange(b))
        return std::nullopt;
    return RGB(Channel(r), Channel(g), Channel(b));
}

} // namespace plat

#include "DesktopAccent.moc"
