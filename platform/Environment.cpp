#include "platform/Environment.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>

#include <mutex>
#include <optional>
#include <time.h>

#include "platform/DesktopIdle.h"
#include "platform/X11Idle.h"

namespace plat {

namespace {

// A box needs widgets; a console use has none and shows nothing.
bool HasWidgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

void ShowErrorBox(const QString &message)
{
    if (!HasWidgets())
        return;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowMessageBox(const QString &text)
{
    if (!HasWidgets())
        return;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec(); // a box without a parent is centred on the screen
}

QString AskSaveFileNameInDialog(QWidget *parent, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

uint32_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

uint32_t DesktopInputTick()
{
    const uint32_t own = LastApplicationInputTick();
    // The desktop's answer may be up to a second old: input to this program since
    // then is newer.
    if (const std::optional<uint32_t> desktop = DesktopLastInputTick())
        return static_cast<int32_t>(*desktop - own) > 0 ? *desktop : own;
    unsigned long idle = 0;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && QueryX11IdleMs(idle))
        return GetTickCount() - static_cast<uint32_t>(idle);
    return own;
}

struct TProcessSlot {
    std::mutex lock;
    std::shared_ptr<const TEnvironment> environment = std::make_shared<const TEnvironment>();
};

TProcessSlot &Process()
{
    static TProcessSlot slot;
    return slot;
}

} // namespace

TEnvironment::TEnvironment()
    : ReportError(ShowErrorBox),
      ShowMessage(ShowMessageBox),
      AskSaveFileName(AskSaveFileNameInDialog),
      OpenUrl([](const QUrl &address) { QDesktopServices::openUrl(address); }),
      CopyText([](const QString &text) { QGuiApplication::clipboard()->setText(text); }),
      TickCount(MonotonicMs),
      LastInputTick(DesktopInputTick),
      // UTC: no time-zone work on a hot path, and no daylight-saving jumps in cache ages.
      Now([] { return QDateTime::currentDateTimeUtc(); }),
      Version([] { return OSVersion{}; }),
      ApplicationActive([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; })
{
}

std::shared_ptr<const TEnvironment> ProcessEnvironment()
{
    std::lock_guard guard(Process().lock);
    return Process().environment;
}

std::shared_ptr<const TEnvironment> TProcessEnvironment::Exchange(std::shared_ptr<const TEnvironment> next)
{
    std::lock_guard guard(Process().lock);
    Process().environment.swap(next);
    return next;
}

} // namespace plat
