/*
 * Reads the accessibility tree through blocking D-Bus calls. The constructor gets the
 * accessibility bus's address from the session bus and opens a connection of its own there;
 * OwnApplication then finds this process below the registry's root, and the object it returns is
 * where Named starts its search and Perform gets its targets. All requests on that connection go
 * through Call, and FirstArgument turns an error reply into an invalid value, so a failed request
 * shows up as an empty name, an empty list or false. Named and Perform need the connection to
 * exist, which only OwnApplication checks.
 */
#include "tests/desktop/ScreenReader.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUuid>

#include <deque>

namespace atspitest {

namespace {

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");
// The registry's root object, whose children are the registered applications.
const TAccessible kRegistryRoot{QStringLiteral("org.a11y.atspi.Registry"),
                                QStringLiteral("/org/a11y/atspi/accessible/root")};
constexpr int kCallTimeoutMs = 10000;
// More objects than any window of the program has: a tree that never ends is a fault.
constexpr int kMostObjects = 5000;

// The first argument of a reply (an invalid value for an error).
QVariant FirstArgument(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

// The accessibility bus's address, asked of the session bus.
QString AccessibilityBusAddress(QString &error)
{
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected()) {
        error = QStringLiteral("no session bus (the test runs under dbus-run-session)");
        return {};
    }
    const QDBusMessage reply = session.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, kCallTimeoutMs);
    const QString address = FirstArgument(reply).toString();
    // An error reply and an empty address both end here; the reply's message is added to tell them
    // apart.
    if (address.isEmpty())
        error = "no accessibility bus (Debian package at-spi2-core): " + reply.errorMessage();
    return address;
}

} // namespace

// Qt keeps connections by name for the whole process, so the random part stops two readers from
// sharing one. Without an address bus_ stays null; after a failed connection it is set but
// unusable, and in both cases error_ holds the reason.
TScreenReader::TScreenReader()
    : connectionName_(QStringLiteral("screen-reader-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString address = AccessibilityBusAddress(error_);
    if (address.isEmpty())
        return;
    bus_ = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, connectionName_));
    if (!bus_->isConnected())
        error_ = "cannot connect to the accessibility bus: " + bus_->lastError().message();
}

TScreenReader::~TScreenReader()
{
    // The handle goes before the name is released, so that no reference keeps the connection open.
    bus_.reset();
    QDBusConnection::disconnectFromBus(connectionName_);
}

QDBusMessage TScreenReader::Call(const QString &service, const QString &path, const QString &interface,
                                 const QString &method, const QVariantList &arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    // QDBus::Block handles no events while it waits. On the GUI thread the application could not
    // answer its own question, and the call would run into the timeout.
    return bus_->call(call, QDBus::Block, kCallTimeoutMs);
}

std::optional<TAccessible> TScreenReader::OwnApplication() const
{
    if (!bus_)
        return std::nullopt;
    for (const TAccessible &application : Children(kRegistryRoot)) {
        const QDBusMessage pid = Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                      QStringLiteral("org.freedesktop.DBus"),
                                      QStringLiteral("GetConnectionUnixProcessID"), {application.Service});
        // The bus daemon knows which process owns each bus name. A failed query gives 0, which is
        // not this process's id.
        if (FirstArgument(pid).toLongLong() == QCoreApplication::applicationPid())
            return application;
    }
    return std::nullopt;
}

// Searches breadth first, comparing root itself as well. After kMostObjects objects it stops and
// returns what it has found so far.
QList<TAccessible> TScreenReader::Named(const TAccessible &root, const QString &name, const QString &role) const
{
    QList<TAccessible> found;
    std::deque<TAccessible> next{root};
    for (int seen = 0; !next.empty() && seen < kMostObjects; ++seen) {
        const TAccessible object = next.front();
        next.pop_front();
        // The role is requested only when the name matches, which saves a round trip for the other
        // objects.
        if (Name(object) == name && RoleName(object) == role)
            found.append(object);
        for (const TAccessible &child : Children(object))
            next.push_back(child);
    }
    return found;
}

bool TScreenReader::Perform(const TAccessible &object, const QString &action) const
{
    // DoAction takes the action's position, not its name: with the actions "SetFocus" and "Press",
    // "Press" is sent as 1. The cast to int makes the argument a 32-bit D-Bus integer, as the
    // method expects.
    const int index = int(ActionNames(object).indexOf(action));
    if (index < 0)
        return false;
    return FirstArgument(Call(object.Service, object.Path, kAction, QStringLiteral("DoAction"), {index})).toBool();
}

// GetChildren answers a(so): each child's bus name and object path.
QList<TAccessible> TScreenReader::Children(const TAccessible &object) const
{
    QList<TAccessible> children;
    const QVariant list = FirstArgument(Call(object.Service, object.Path, kAccessible, QStringLiteral("GetChildren")));
    if (!list.canConvert<QDBusArgument>())
        return children;
    // Must be const: on a const QDBusArgument beginArray and beginStructure read, while the
    // non-const overloads write.
    const QDBusArgument items = list.value<QDBusArgument>();
    items.beginArray();
    while (!items.atEnd()) {
        TAccessible child;
        QDBusObjectPath path;
        items.beginStructure();
        items >> child.Service >> path;
        items.endStructure();
        child.Path = path.path();
        children.append(child);
    }
    items.endArray();
    return children;
}

QString TScreenReader::Name(const TAccessible &object) const
{
    const QVariant name =
        FirstArgument(Call(object.Service, object.Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")}));
    // Properties.Get wraps the value in a variant of its own, hence the second unpacking. An error
    // gives an empty name.
    return name.value<QDBusVariant>().variant().toString();
}

QString TScreenReader::RoleName(const TAccessible &object) const
{
    return FirstArgument(Call(object.Service, object.Path, kAccessible, QStringLiteral("GetRoleName"))).toString();
}

// GetActions answers a(sss): each action's name, description and key binding.
QStringList TScreenReader::ActionNames(const TAccessible &object) const
{
    QStringList names;
    const QVariant list = FirstArgument(Call(object.Service, object.Path, kAction, QStringLiteral("GetActions")));
    if (!list.canConvert<QDBusArgument>())
        return names;
    const QDBusArgument items = list.value<QDBusArgument>();
    items.beginArray();
    while (!items.atEnd()) {
        QString name, description, keyBinding;
        items.beginStructure();
        items >> name >> description >> keyBinding;
        items.endStructure();
        // Each name is kept, even an empty one, because Perform uses the position in this list as
        // the action's index.
        names.append(name);
    }
    items.endArray();
    return names;
}

} // namespace atspitest
