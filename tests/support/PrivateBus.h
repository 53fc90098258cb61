#pragma once
// A message bus of its own for a test or a benchmark: dbus-daemon with a
// configuration that starts no services, so only what the caller puts on the bus
// (or nothing) answers.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsvc {

class PrivateBus {
public:
    // Starts the daemon; Error() says why when it could not (Debian package dbus-daemon).
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    // The bus's address; empty when it did not start.
    QString Address() const { return address_; }
    QString Error() const { return error_; }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QString error_;
};

} // namespace testsvc
