// Serves every six-character page with a link to a picture, over HTTPS on
// 127.0.0.1, until stopped. Prints the base address and the CA file to trust.
// Arguments (all optional): picture width, height, port, then picture files. With
// files, the pages link to them in turn, each new code to the next file (a code
// asked again gets its picture again); without, every page links to one plain fill
// of the size.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>
#include <QTextStream>

#include <csignal>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/support/TestHttpsService.h"

namespace {

// Routes each file as img/<n>.<suffix>; returns the picture addresses, or none when
// a file cannot be read.
QStringList RouteFiles(testsvc::TestHttpsService &service, const QStringList &files)
{
    QStringList addresses;
    const QMimeDatabase types;
    for (const QString &file : files) {
        QFile picture(file);
        if (!picture.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "cannot read " << file << ": " << picture.errorString() << Qt::endl;
            return {};
        }
        const QString path = QStringLiteral("img/%1.%2").arg(addresses.size()).arg(QFileInfo(file).suffix());
        service.RoutePicture(path, picture.readAll(), types.mimeTypeForFile(file).name().toUtf8());
        addresses << service.BaseUrl() + path;
    }
    return addresses;
}

// Hands out the addresses in turn, one per new code; called from the service's threads.
class PictureTurns {
public:
    explicit PictureTurns(QStringList addresses) : addresses_(std::move(addresses)) {}

    QString For(const QString &code)
    {
        std::lock_guard<std::mutex> lock(lock_);
        const auto known = given_.find(code);
        if (known != given_.end())
            return known->second;
        const QString address = addresses_[qsizetype(given_.size()) % addresses_.size()];
        given_.emplace(code, address);
        return address;
    }

private:
    const QStringList addresses_;
    std::mutex lock_;
    std::map<QString, QString> given_;
};

} // namespace

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = args.size() > 1 ? args[1].toInt() : 1920;
    const int height = args.size() > 2 ? args[2].toInt() : 1080;
    const int port = args.size() > 3 ? args[3].toInt() : 0;
    testsvc::TestHttpsService service(port);
    if (!service.Running())
        return 1;
    QStringList pictures;
    if (args.size() > 4) {
        pictures = RouteFiles(service, args.mid(4));
        if (pictures.isEmpty())
            return 1;
    } else {
        service.RoutePicture("img/picture.png", testsvc::PngBytes(width, height, 0x2E8B57));
        pictures << service.BaseUrl() + "img/picture.png";
    }
    auto turns = std::make_shared<PictureTurns>(pictures);
    service.SetPageFallback([turns](const QString &code) { return testsvc::Reply{200, testsvc::PageFor(turns->For(code))}; });
    QTextStream out(stdout);
    out << "base " << service.BaseUrl() << "\nca " << service.CaFile() << Qt::endl;
    int received = 0;
    sigwait(&stop, &received);
    return 0;
}
