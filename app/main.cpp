// The program's entry: the command line (--help, --version), the application's
// identity, the main window, the event loop, and the About window right after the
// main window's first frame.
#include <QApplication>
#include <QSessionManager>

#include <memory>

#include "app/GlimUI.h"
#include "app/Startup.h"
#include "app/about/About_u.h"
#include "platform/DesktopIdle.h"
#include "platform/FontAnswers.h"
#include "platform/Fonts.h"
#include "viewer/InformationOptions.h"
#include "viewer/SignalCloser.h"

int main(int argc, char **argv)
{
    current::SetIdentity();
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMORA_VERSION));
    glim::AnswerInformationOptions(argc, argv,
                                   QStringLiteral("Shows random pictures from the Lightshot screenshot service."));
    plat::BeginFontSetUp(); // while the application object connects to the display

    QApplication app(argc, argv);
    plat::TFontAnswers fontAnswers;
    current::PrepareApplication(fontAnswers);

    current::TForm1 window;
    current::Form1 = &window;
    std::unique_ptr<current::TAboutF> about;
    glim::TSignalCloser signalCloser(&window);
    // The session is ending: close (and so save) like a user close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        plat::Guard([&window] { window.close(); });
    });
    current::ShowMainWindow(window, about);
    // On Wayland the desktop tells the idle time over the session bus.
    plat::WatchDesktopIdle();
    const int result = QApplication::exec();
    current::AboutF = nullptr;
    current::Form1 = nullptr;
    return result;
}
