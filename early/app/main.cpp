// The earlier edition's entry: the command line (--help, --version), the
// application's identity, the main window, then the About window, then the event loop.
#include <QApplication>
#include <QIcon>
#include <QSessionManager>

#include "early/about/About_u.h"
#include "early/app/GlimUI.h"
#include "platform/FontAnswers.h"
#include "platform/Fonts.h"
#include "platform/SystemInfo.h"
#include "viewer/InformationOptions.h"
#include "viewer/SignalCloser.h"

namespace {

// The desktop entry is installed under this name (resources/desktop/).
const QString kDesktopId = QStringLiteral("org.lumorasoftware.GlimmoraEarly");

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Glimmora Early"));
    QCoreApplication::setOrganizationName(QStringLiteral("LumoraSoftware"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("lumorasoftware.org"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMORA_VERSION));
    glim::AnswerInformationOptions(
        argc, argv,
        QStringLiteral("The earlier edition of Glimmora: shows random pictures from the Lightshot screenshot service."));
    plat::BeginFontSetUp(); // while the application object connects to the display

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(kDesktopId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/early_about/logo.png")));
    QApplication::setQuitOnLastWindowClosed(true);
    plat::InstallInputTracker();
    plat::TFontAnswers fontAnswers;
    plat::SetUpFontsAtStart(fontAnswers);

    early::TForm1 window;
    early::Form1 = &window;
    early::TAboutF about;
    early::AboutF = &about;
    glim::TSignalCloser signalCloser(&window);
    // The session is ending: close (and so save) like a user close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        plat::Guard([&window] { window.close(); });
    });
    window.show();
    const int result = QApplication::exec();
    early::AboutF = nullptr;
    early::Form1 = nullptr;
    return result;
}
