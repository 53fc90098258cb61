#pragma once
// An HTTPS service on 127.0.0.1 for tests: a certificate authority and a server
// certificate are made for the run (openssl command) and the routes are set by the
// test. Paths not routed go to the page fallback when set (random picture codes),
// else answer 404.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class SSLServer;
}

namespace testsvc {

struct Reply {
    Reply(int status = 200, QByteArray body = {}, QByteArray contentType = "text/html")
        : Status(status), Body(std::move(body)), ContentType(std::move(contentType))
    {
    }
    Reply &Delay(int ms) { DelayMs = ms; return *this; }
    Reply &FailFirstTimes(int times) { FailFirst = times; return *this; }
    Reply &RedirectTo(QByteArray location) { Location = std::move(location); return *this; }

    int Status;
    QByteArray Body;
    QByteArray ContentType;
    int DelayMs = 0;     // wait before answering (a slow service)
    int FailFirst = 0;   // answer 500 this many times, then the reply above
    QByteArray Location; // a redirect target, sent when set
};

// The start and end markers of a picture page.
QByteArray PageFor(const QString &pictureAddress);
// A PNG of the given size (a plain colour fill).
QByteArray PngBytes(int width, int height, unsigned rgb = 0x3366CC);
// Any picture format Qt writes ("JPG", "BMP", "GIF" ...).
QByteArray PictureBytes(const char *format, int width, int height, unsigned rgb = 0x3366CC);

class TestHttpsService {
public:
    // port 0: any free port.
    explicit TestHttpsService(int port = 0);
    ~TestHttpsService();
    TestHttpsService(const TestHttpsService &) = delete;
    TestHttpsService &operator=(const TestHttpsService &) = delete;

    bool Running() const { return port_ > 0; }
    QString BaseUrl() const;          // "https://127.0.0.1:<port>/"
    QString CaFile() const;           // PEM of the run's certificate authority
    int Port() const { return port_; }

    // path without the leading slash, e.g. "abc123" or "img/a.png".
    void Route(const QString &path, Reply reply);
    void RoutePage(const QString &code, const QString &pictureAddress);
    void RoutePicture(const QString &path, QByteArray bytes, QByteArray contentType = "image/png");
    // Answers every six-character path that has no route of its own.
    void SetPageFallback(std::function<Reply(const QString &code)> fallback);
    void Clear();
    int Hits(const QString &path) const;
    int TotalHits() const;
    QByteArray LastHeader(const char *name) const;

private:
    Reply Answer(const QString &path);
    bool MakeCertificates();

    QTemporaryDir dir_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex lock_;
    std::map<QString, Reply> routes_;
    std::map<QString, int> hits_;
    std::map<std::string, QByteArray> lastHeaders_;
    std::function<Reply(const QString &)> fallback_;
    int total_ = 0;
};

} // namespace testsvc
