#pragma once
// A screen reader's side of AT-SPI, as Orca works: on a connection of its own to the
// accessibility bus it finds this process among the applications the registry
// knows, finds an object of its tree by the accessible name and performs one of
// the object's actions. The application answers every call on its GUI thread, and
// the calls wait for the answers: call them through OffTheGuiThread.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QThread>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace atspitest {

// An accessible object: its application's name on the bus and its object path.
struct TAccessible {
    QString Service;
    QString Path;
};

class TScreenReader {
public:
    // Connects to the accessibility bus that the session bus names (org.a11y.Bus,
    // started on demand: at-spi-bus-launcher); Error() says why it could not.
    TScreenReader();
    ~TScreenReader();
    TScreenReader(const TScreenReader &) = delete;
    TScreenReader &operator=(const TScreenReader &) = delete;

    QString Error() const { return error_; }

    // This process's application in the registry's tree; nothing until it registered.
    std::optional<TAccessible> OwnApplication() const;
    // Every object below root with this accessible name and role ("push button").
    QList<TAccessible> Named(const TAccessible &root, const QString &name, const QString &role) const;
    // Performs the object's action of this name ("Press"); false when the object
    // offers no such action or does not answer.
    bool Perform(const TAccessible &object, const QString &action) const;

private:
    QDBusMessage Call(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {}) const;
    QList<TAccessible> Children(const TAccessible &object) const;
    QString Name(const TAccessible &object) const;
    QString RoleName(const TAccessible &object) const;
    QStringList ActionNames(const TAccessible &object) const;

    QString connectionName_;
    std::unique_ptr<QDBusConnection> bus_;
    QString error_;
};

// Runs work on a thread of its own while this thread goes on handling its events
// (and so answers the accessibility bus), and returns work's value.
template <class T> T OffTheGuiThread(const std::function<T()> &work)
{
    std::optional<T> value;
    std::unique_ptr<QThread> thread(QThread::create([&value, &work] { value = work(); }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    thread->wait();
    return std::move(*value);
}

} // namespace atspitest
