// The program's entry: the main window, then the About window, then the event loop.
#include <QApplication>
#include <QSessionManager>

#include "app/GlimUI.h"
#include "app/SignalCloser.h"
#include "app/about/About_u.h"
#include "platform/SystemInfo.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    plat::InstallInputTracker();

    TForm1 window;
    Form1 = &window;
    TAboutF about;
    AboutF = &about;
    glim::TSignalCloser signalCloser(&window);
    // The session is ending: close (and so save) like a user close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        plat::Guard([&window] { window.close(); });
    });
    window.show();
    const int result = QApplication::exec();
    AboutF = nullptr;
    Form1 = nullptr;
    return result;
}
