// Shows a message dialog, an input box and the About window one after the other and
// prints what each returned, for checking the title bar (drag, close) under a window manager.
#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "app/about/About_u.h"
#include "controls/dialogs/Lumo.Dialogs.h"

using namespace current;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int message = lumo::MessageDialog(
        QStringLiteral("A issue occured"),
        QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
        lumo::ctError, {plat::mbOK, plat::mbRetry}, plat::clWindow, true, -1, false);
    out << "message: " << message << Qt::endl;
    QString seconds = QStringLiteral("5");
    const bool confirmed = lumo::InputDialog(QStringLiteral("Slideshow"), QStringLiteral("Seconds between pictures"),
                                             seconds, true, true, QChar(), 0x202020, true, -1, false);
    out << "input: " << confirmed << " " << seconds << Qt::endl;
    QWidget main;
    main.setWindowTitle(QStringLiteral("Main"));
    main.resize(857, 600);
    main.show();
    TAboutF about;
    // Once the window manager has placed the main window, and again three seconds
    // later (move the main window in between to see the About window follow).
    QTimer::singleShot(500, &about, [&] { about.ShowOver(&main); });
    QTimer::singleShot(3500, &about, [&] { about.ShowOver(&main); });
    return QApplication::exec();
}
