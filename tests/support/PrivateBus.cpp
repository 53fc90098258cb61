/*
 * Writes a bus configuration into a temporary folder, runs dbus-daemon on it as a child process
 * and takes the bus's address from the first line the daemon prints. The constructor blocks until
 * that line is there or a step fails, and a failure leaves its reason in error_.
 */
#include "tests/support/PrivateBus.h"

#include <QFile>

namespace testsvc {

namespace {
constexpr int kWaitMs = 5000;
} // namespace

PrivateBus::PrivateBus()
{
    QFile config(dir_.filePath("bus.conf"));
    if (!dir_.isValid() || !config.open(QIODevice::WriteOnly)) {
        error_ = QStringLiteral("no folder for the bus's configuration");
        return;
    }
    config.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                "<auth>EXTERNAL</auth><policy context=\"default\">"
                                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                "<allow own=\"*\"/></policy></busconfig>")
                     .arg(dir_.path())
                     .toUtf8());
    config.close();
    // With --nofork the daemon stays the direct child, so the destructor's terminate() and kill()
    // reach it.
    daemon_.start(QStringLiteral("dbus-daemon"), {"--config-file=" + config.fileName(), "--nofork", "--print-address"});
    if (!daemon_.waitForStarted(kWaitMs)) {
        error_ = "dbus-daemon cannot be started (Debian package dbus-daemon): " + daemon_.errorString();
        return;
    }
    // Output may come in pieces, so this goes on until a whole line is buffered; a daemon that
    // exits or is silent for kWaitMs ends the loop.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kWaitMs)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (address_.isEmpty())
        error_ = "dbus-daemon printed no address: " + QString::fromUtf8(daemon_.readAllStandardError());
}

PrivateBus::~PrivateBus()
{
    daemon_.terminate();
    if (!daemon_.waitForFinished(kWaitMs))
        daemon_.kill();
}

} // namespace testsvc
