#include "app/Startup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QIcon>

#include <future>

#include "app/FirstFrame.h"
#include "app/SavePicture.h"
#include "app/about/About_u.h"
#include "platform/DesktopAccent.h"
#include "platform/Fonts.h"
#include "platform/SystemInfo.h"

namespace current {

namespace {

// The desktop entry and icon are installed under this name (resources/desktop).
const QString kDesktopId = QStringLiteral("org.lumorasoftware.Glimmora");

// The session bus's connection: a thread start and a round trip to the bus daemon,
// made while the window is built.
std::future<void> sessionBusConnected;

} // namespace

void SetIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("LumoraSoftware"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("lumorasoftware.org"));
}

void PrepareApplication(plat::TFontAnswers &fontAnswers)
{
    QGuiApplication::setDesktopFileName(kDesktopId);
    QApplication::setQuitOnLastWindowClosed(true);
    BeginSavePicture(); // on the other core while the fonts are set up
    plat::InstallInputTracker();
    sessionBusConnected = std::async(std::launch::async, [] { QDBusConnection::sessionBus(); });
    plat::SetUpFontsAtStart(fontAnswers);
}

void ShowMainWindow(QWidget &window, std::unique_ptr<TAboutF> &about)
{
    if (sessionBusConnected.valid())
        sessionBusConnected.get();
    // Accent buttons take the desktop's accent once the portal answers.
    plat::WatchDesktopAccent();
    AfterFirstFrame(&window, [&about] {
        SetApplicationIcon();
        about = std::make_unique<TAboutF>();
        AboutF = about.get();
    });
    window.show();
}

void SetApplicationIcon()
{
    QApplication::setWindowIcon(QIcon::fromTheme(kDesktopId, QIcon(QStringLiteral(":/about/logo.png"))));
}

} // namespace current
