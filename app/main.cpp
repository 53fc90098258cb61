// The program's entry: the command line (--help, --version), the application's
// identity, the main window, the event loop, and the About window right after the
// main window's first frame.
#include <QApplication>
#include <QCommandLineParser>
#include <QSessionManager>

#include <memory>

#include "app/GlimUI.h"
#include "app/Startup.h"
#include "app/about/About_u.h"
#include "platform/FontAnswers.h"
#include "platform/Fonts.h"
#include "viewer/SignalCloser.h"

namespace {

// --help and --version print and end the program before any window (or display
// connection) exists. The program takes no settings from the command line, so
// any other argument is ignored; Qt's own options reach QApplication untouched.
void HandleInformationOptions(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows random pictures from the Lightshot screenshot service."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.parse(arguments); // unknown options are no error here
    if (!parser.isSet(help) && !parser.isSet(version))
        return;
    int count = argc;
    const QCoreApplication core(count, argv); // the help text names the program from it
    if (parser.isSet(help))
        parser.showHelp(0);
    parser.showVersion();
}

} // namespace

int main(int argc, char **argv)
{
    glim::SetIdentity();
    QCoreApplication::setApplicationVersion(QStringLiteral(GLIMMORA_VERSION));
    HandleInformationOptions(argc, argv);
    plat::BeginFontSetUp(); // while the application object connects to the display

    QApplication app(argc, argv);
    plat::TFontAnswers fontAnswers;
    glim::PrepareApplication(fontAnswers);

    TForm1 window;
    Form1 = &window;
    std::unique_ptr<TAboutF> about;
    glim::TSignalCloser signalCloser(&window);
    // The session is ending: close (and so save) like a user close.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager &) {
        plat::Guard([&window] { window.close(); });
    });
    glim::ShowMainWindow(window, about);
    const int result = QApplication::exec();
    AboutF = nullptr;
    Form1 = nullptr;
    return result;
}
