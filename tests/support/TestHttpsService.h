#pragma once
// An HTTPS service on 127.0.0.1 for tests: a certificate authority and a server
// certificate are made for the run (openssl command) and the routes are set by the
// test. Paths not routed go to the page fallback when set (random picture codes),
// else answer 404.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace httplib {
class Server;
class SSLServer;
struct Request;
struct Response;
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
    // Answers only once open() holds (asked every few milliseconds on the service's
    // thread; 503 after 30 s): a service whose answer waits for a state of the test.
    Reply &WaitUntil(std::function<bool()> open) { Gate = std::move(open); return *this; }
    // Sends the body as a stream of chunks of chunkBytes bytes (the body repeated),
    // one every intervalMs, until totalBytes went out (-1: without end) or the
    // client leaves: a trickling page, an endless picture.
    Reply &Stream(int chunkBytes, int intervalMs, qint64 totalBytes = -1)
    {
        ChunkBytes = chunkBytes;
        ChunkIntervalMs = intervalMs;
        StreamBytes = totalBytes;
        return *this;
    }

    // Sends the body itself in slices of chunkBytes, one every intervalMs: a picture
    // that arrives slowly.
    Reply &Trickle(int chunkBytes, int intervalMs)
    {
        Stream(chunkBytes, intervalMs, Body.size());
        Sliced = true;
        return *this;
    }

    int Status;
    QByteArray Body;
    QByteArray ContentType;
    int DelayMs = 0;     // wait before answering (a slow service)
    int FailFirst = 0;   // answer 500 this many times, then the reply above
    QByteArray Location; // a redirect target, sent when set
    int ChunkBytes = 0;  // > 0: streamed (see Stream)
    int ChunkIntervalMs = 0;
    qint64 StreamBytes = -1;
    bool Sliced = false; // the stream's chunks are consecutive slices of the body
    std::function<bool()> Gate; // set: see WaitUntil
};

// The start and end markers of a picture page.
QByteArray PageFor(const QString &pictureAddress);
// The picture written in a format Qt writes; empty when it could not be written.
QByteArray Encoded(const QImage &image, const char *format = "PNG");
// A PNG of the given size (a plain colour fill).
QByteArray PngBytes(int width, int height, unsigned rgb = 0x3366CC);
// Any picture format Qt writes ("JPG", "BMP", "GIF" ...).
QByteArray PictureBytes(const char *format, int width, int height, unsigned rgb = 0x3366CC);

// A TCP port on 127.0.0.1 that takes connections and never says a word (not even
// the TLS handshake): a server that accepts and never answers.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;
    QString BaseUrl() const; // "https://127.0.0.1:<port>/"

private:
    int socket_ = -1;
    int port_ = 0;
};

class TestHttpsService {
public:
    // port 0: any free port.
    explicit TestHttpsService(int port = 0);
    ~TestHttpsService();
    TestHttpsService(const TestHttpsService &) = delete;
    TestHttpsService &operator=(const TestHttpsService &) = delete;

    bool Running() const { return port_ > 0; }
    QString BaseUrl() const;          // "https://127.0.0.1:<port>/"
    QString PlainBaseUrl() const;     // the same routes over plain http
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
    // Bytes of a streamed body written to the connection so far.
    qint64 StreamedBytes(const QString &path) const;
    int TotalHits() const;
    // Connections that brought at least one request (told apart by the client's port).
    int Connections() const;
    QByteArray LastHeader(const char *name) const;

private:
    Reply Answer(const QString &path);
    void Serve(const httplib::Request &request, httplib::Response &response);
    bool MakeCertificates();
    // Waits ms milliseconds unless the service stops first; false when it stopped.
    bool WaitUnlessStopping(int ms);
    // Waits until the gate opens; false when the service stops or 30 s pass first.
    bool WaitForGate(const std::function<bool()> &gate);

    QTemporaryDir dir_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::unique_ptr<httplib::Server> plain_;
    std::thread plainThread_;
    int plainPort_ = 0;
    // Ends the delays and streams at once, so a test that is done never waits for them.
    bool stopping_ = false; // guarded by stopLock_
    std::mutex stopLock_;
    std::condition_variable stopped_;
    mutable std::mutex lock_;
    std::map<QString, Reply> routes_;
    std::map<QString, int> hits_;
    std::map<QString, qint64> streamed_;
    std::map<std::string, QByteArray> lastHeaders_;
    std::set<int> clientPorts_;
    std::function<Reply(const QString &)> fallback_;
    int total_ = 0;
};

} // namespace testsvc
