/*
 * Runs two httplib servers on the loopback, one with TLS and one plain, whose requests all go
 * through Serve(). Serve() takes a copy of the matching reply from Answer(), then does its delay,
 * gate and streaming without holding lock_, so a test can change routes and read counters while a
 * slow answer is under way. lock_ guards the routes and counters; stopLock_ guards only the stop
 * flag, which cuts the waits short when the service is destroyed. The other functions make the
 * pages and pictures that tests serve, and SilentServer is a port that never answers.
 */
#include "tests/support/TestHttpsService.h"

#include <httplib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsvc {

namespace {

// False when openssl cannot be started, takes over a minute, crashes or exits with an error.
// Running in folder lets callers pass bare file names.
bool RunOpenssl(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool WriteText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

QByteArray PageFor(const QString &pictureAddress)
{
    return "<html><head><title>Screenshot</title></head><body><div class=\"image-container\">"
           "<img class=\"no-click screenshot-image\" src=\"" +
           pictureAddress.toUtf8() + "\" crossorigin=\"anonymous\" alt=\"Screenshot\"></div></body></html>";
}

QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may already have written some bytes, so the result is a fresh empty array and
    // not the buffer.
    if (!image.save(&buffer, format))
        return QByteArray();
    return bytes;
}

QByteArray PictureBytes(const char *format, int width, int height, unsigned rgb)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xFF000000u | rgb));
    return Encoded(image, format);
}

QByteArray PngBytes(int width, int height, unsigned rgb)
{
    return PictureBytes("PNG", width, height, rgb);
}

SilentServer::SilentServer()
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The kernel completes the TCP handshakes of the backlog; nobody ever accepts.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(socket_, 16) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    // The zeroed address asked for port 0, so the kernel picked a free one and getsockname() wrote
    // it back in network byte order. Any failure above returns with port_ still 0.
    port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer()
{
    if (socket_ >= 0)
        ::close(socket_);
}

QString SilentServer::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(port_);
}

TestHttpsService::TestHttpsService(int port)
{
    // Clients honour proxy variables; the loopback service is reached directly.
    for (const char *name : {"no_proxy", "NO_PROXY"}) {
        const QByteArray current = qgetenv(name);
        qputenv(name, current.isEmpty() ? QByteArray("127.0.0.1,localhost") : current + ",127.0.0.1,localhost");
    }
    // Every early return from here to the HTTPS bind leaves port_ at 0, which is how Running()
    // reports failure.
    if (!dir_.isValid() || !MakeCertificates())
        return;
    const QByteArray cert = dir_.filePath("server.pem").toLocal8Bit();
    const QByteArray key = dir_.filePath("server.key").toLocal8Bit();
    server_ = std::make_unique<httplib::SSLServer>(cert.constData(), key.constData());
    if (!server_->is_valid())
        return;
    // Idle kept-alive connections hold up the server's stop for this long; clients
    // reuse connections within one test, well inside a second.
    server_->set_keep_alive_timeout(1);
    // A web server keeps a connection for many requests (nginx: 1000); the library's
    // five would cost a new connection every few pictures.
    server_->set_keep_alive_max_count(1000);
    // Without it the body's last segment waits for the client's delayed
    // acknowledgement of the header on every answer.
    server_->set_tcp_nodelay(true);
    server_->Get(R"(/(.*))", [this](const httplib::Request &request, httplib::Response &response) {
        Serve(request, response);
    });
    port_ = port > 0 ? (server_->bind_to_port("127.0.0.1", port) ? port : 0) : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        port_ = 0;
        return;
    }
    // The socket is bound before the thread starts, so port_ is final by then and BaseUrl() needs
    // no lock.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    plain_ = std::make_unique<httplib::Server>();
    plain_->set_keep_alive_timeout(1);
    plain_->set_keep_alive_max_count(1000);
    plain_->set_tcp_nodelay(true);
    plain_->Get(R"(/(.*))", [this](const httplib::Request &request, httplib::Response &response) {
        Serve(request, response);
    });
    plainPort_ = plain_->bind_to_any_port("127.0.0.1");
    // The plain server is optional: when its bind fails, the HTTPS one still runs and plainPort_
    // is not positive.
    if (plainPort_ > 0)
        plainThread_ = std::thread([this] { plain_->listen_after_bind(); });
    // httplib's stop() acts only on a server that is already running. Returning earlier would let
    // a quick destructor call it too soon and then wait in join() for a loop that never ends.
    while (!server_->is_running() || (plainPort_ > 0 && !plain_->is_running()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpsService::~TestHttpsService()
{
    {
        // The flag changes under the lock so that a waiter that has just tested it cannot miss the
        // notification. This comes before stop() and join() because a listening thread ends only
        // after its handlers do, and those may be in a long delay.
        std::lock_guard<std::mutex> lock(stopLock_);
        stopping_ = true;
    }
    stopped_.notify_all();
    for (httplib::Server *server : {static_cast<httplib::Server *>(server_.get()), plain_.get()})
        if (server != nullptr)
            server->stop();
    for (std::thread *thread : {&thread_, &plainThread_})
        if (thread->joinable())
            thread->join();
}

void TestHttpsService::Serve(const httplib::Request &request, httplib::Response &response)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (const char *name : {"Accept-Language", "User-Agent"})
            lastHeaders_[name] = QByteArray::fromStdString(request.get_header_value(name));
        clientPorts_.insert(request.remote_port);
    }
    // The route's pattern captures what follows the leading slash: "/img/a.png" gives "img/a.png",
    // the form Route() uses as key.
    const QString path = QString::fromStdString(request.matches[1].str());
    const Reply reply = Answer(path);
    // The delay runs first and the gate is asked only after it; a stop during either, or a gate
    // that stays shut, gives 503.
    if (!WaitUnlessStopping(reply.DelayMs) || (reply.Gate && !WaitForGate(reply.Gate))) {
        response.status = 503;
        return;
    }
    response.status = reply.Status;
    if (!reply.Location.isEmpty())
        response.set_header("Location", reply.Location.toStdString());
    if (reply.ChunkBytes <= 0) {
        response.set_content(reply.Body.toStdString(), reply.ContentType.toStdString());
        return;
    }
    // Doubling fills the chunk: body "abc" with ChunkBytes 8 grows from 3 to 6 to 12 bytes and is
    // cut to "abcabcab". An empty body would never grow, hence the single 'x'.
    QByteArray chunk = reply.Body.isEmpty() ? QByteArray(1, 'x') : reply.Body;
    while (chunk.size() < reply.ChunkBytes)
        chunk += chunk;
    chunk.truncate(reply.ChunkBytes);
    // httplib calls the provider after Serve() has returned, so it captures copies of the chunk,
    // reply and path.
    response.set_chunked_content_provider(
        reply.ContentType.toStdString(), [this, chunk, reply, path](size_t sent, httplib::DataSink &sink) {
            // The total is checked only between chunks, so repeated chunks of 400 bytes with a
            // total of 1000 send 1200. A sliced body of 1000 ends exactly, as 400, 400 and 200,
            // because mid() shortens the last piece.
            if (reply.StreamBytes >= 0 && static_cast<qint64>(sent) >= reply.StreamBytes) {
                sink.done();
                return true;
            }
            if (!WaitUnlessStopping(reply.ChunkIntervalMs))
                return false;
            const QByteArray piece = reply.Sliced ? reply.Body.mid(static_cast<qsizetype>(sent), reply.ChunkBytes) : chunk;
            if (!sink.write(piece.constData(), static_cast<size_t>(piece.size())))
                return false;
            // Counted only after the write succeeded, and locked only now so that a slow client
            // does not block the other requests.
            std::lock_guard<std::mutex> lock(lock_);
            streamed_[path] += piece.size();
            return true;
        });
}

bool TestHttpsService::WaitUnlessStopping(int ms)
{
    std::unique_lock<std::mutex> lock(stopLock_);
    // wait_for() returns the predicate's value, true when stopping, hence the negation. The
    // predicate is tested before any sleep, so 0 ms returns at once, and with false if the stop
    // has already begun.
    return !stopped_.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), [this] { return stopping_; });
}

bool TestHttpsService::WaitForGate(const std::function<bool()> &gate)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The gate is asked before the deadline is looked at, so an open one passes without waiting.
    // No lock is held during the call, so the gate may read Hits() and the other counters.
    while (!gate()) {
        if (std::chrono::steady_clock::now() > deadline || !WaitUnlessStopping(2))
            return false;
    }
    return true;
}

// A throw-away certificate authority and a server certificate for 127.0.0.1
// (scripts/tsan.sh makes the same with the same commands).
bool TestHttpsService::MakeCertificates()
{
    const QString folder = dir_.path();
    // Made beforehand where the run must not start processes (ThreadSanitizer).
    const QString premade = qEnvironmentVariable("GLIMMORA_TEST_CERTS");
    if (!premade.isEmpty()) {
        // The authority's own key is not needed, since nothing is signed in this case.
        for (const char *name : {"ca.pem", "server.pem", "server.key"})
            if (!QFile::copy(premade + "/" + name, dir_.filePath(name)))
                return false;
        return true;
    }
    // -nodes leaves the keys unencrypted, so neither openssl nor the server asks for a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Each step uses files of the one before: the authority, the server's key and request, the
    // extensions, then the signing. The extensions go in a file for the last step because clients
    // match the address against subjectAltName.
    return RunOpenssl(folder, QStringList{"req", "-x509"} + ec +
                                  QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                              "/CN=Glimmora Test CA", "-addext",
                                              "basicConstraints=critical,CA:TRUE", "-addext",
                                              "keyUsage=critical,keyCertSign,cRLSign"}) &&
           RunOpenssl(folder, QStringList{"req"} + ec +
                                  QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}) &&
           WriteText(dir_.filePath("ext.cnf"), "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                                "extendedKeyUsage=serverAuth\n") &&
           RunOpenssl(folder, {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                               "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
}

QString TestHttpsService::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(port_);
}

QString TestHttpsService::PlainBaseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(plainPort_);
}

QString TestHttpsService::CaFile() const
{
    return dir_.filePath("ca.pem");
}

void TestHttpsService::Route(const QString &path, Reply reply)
{
    std::lock_guard<std::mutex> lock(lock_);
    // Replaces the whole earlier reply, including what was left of its FailFirst count; the path's
    // hits stay.
    routes_[path] = std::move(reply);
}

void TestHttpsService::RoutePage(const QString &code, const QString &pictureAddress)
{
    Route(code, Reply{200, PageFor(pictureAddress)});
}

void TestHttpsService::RoutePicture(const QString &path, QByteArray bytes, QByteArray contentType)
{
    Route(path, Reply{200, std::move(bytes), std::move(contentType)});
}

void TestHttpsService::SetPageFallback(std::function<Reply(const QString &)> fallback)
{
    std::lock_guard<std::mutex> lock(lock_);
    // Answer() calls the fallback with lock_ held, so it must not call this object's locking
    // methods, such as Route() or Hits(), or it would deadlock.
    fallback_ = std::move(fallback);
}

void TestHttpsService::Clear()
{
    // Requests already past Answer() keep their copy of the reply, and a stream still running goes
    // on adding to streamed_. A connection kept alive from before counts again with its next
    // request.
    std::lock_guard<std::mutex> lock(lock_);
    routes_.clear();
    hits_.clear();
    streamed_.clear();
    fallback_ = nullptr;
    total_ = 0;
    clientPorts_.clear();
}

int TestHttpsService::Hits(const QString &path) const
{
    std::lock_guard<std::mutex> lock(lock_);
    const auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

qint64 TestHttpsService::StreamedBytes(const QString &path) const
{
    std::lock_guard<std::mutex> lock(lock_);
    const auto found = streamed_.find(path);
    return found == streamed_.end() ? 0 : found->second;
}

int TestHttpsService::TotalHits() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return total_;
}

int TestHttpsService::Connections() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return static_cast<int>(clientPorts_.size());
}

QByteArray TestHttpsService::LastHeader(const char *name) const
{
    std::lock_guard<std::mutex> lock(lock_);
    // Only the names that Serve() records can be found, spelled exactly as there; others give an
    // empty value.
    const auto found = lastHeaders_.find(name);
    return found == lastHeaders_.end() ? QByteArray() : found->second;
}

Reply TestHttpsService::Answer(const QString &path)
{
    std::lock_guard<std::mutex> lock(lock_);
    ++hits_[path];
    ++total_;
    auto found = routes_.find(path);
    if (found != routes_.end()) {
        // A reference, so that the countdown changes the stored route: FailFirstTimes(2) gives
        // 500, 500, then the reply. The failing answers are fresh replies without the route's
        // delay, gate or stream.
        Reply &reply = found->second;
        if (reply.FailFirst > 0) {
            --reply.FailFirst;
            return Reply{500, "failing", "text/plain"};
        }
        return reply;
    }
    // "abc123" has six characters and goes to the fallback, while an unrouted "img/a.png" gets the
    // 404.
    if (fallback_ && path.size() == 6)
        return fallback_(path);
    return Reply{404, "<html><body>404 Not Found</body></html>"};
}

} // namespace testsvc
