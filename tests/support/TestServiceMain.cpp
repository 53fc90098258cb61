// Serves every six-character page with a link to one picture, over HTTPS on
// 127.0.0.1, until stopped. Prints the base address and the CA file to trust.
// Arguments (all optional): picture width, height, port.
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <thread>

#include "tests/support/TestHttpsService.h"

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    QCoreApplication app(argc, argv);
    const int width = argc > 1 ? QString(argv[1]).toInt() : 1920;
    const int height = argc > 2 ? QString(argv[2]).toInt() : 1080;
    const int port = argc > 3 ? QString(argv[3]).toInt() : 0;
    testsvc::TestHttpsService service(port);
    if (!service.Running())
        return 1;
    service.RoutePicture("img/picture.png", testsvc::PngBytes(width, height, 0x2E8B57));
    const QString picture = service.BaseUrl() + "img/picture.png";
    service.SetPageFallback([picture](const QString &) { return testsvc::Reply{200, testsvc::PageFor(picture)}; });
    QTextStream out(stdout);
    out << "base " << service.BaseUrl() << "\nca " << service.CaFile() << Qt::endl;
    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
