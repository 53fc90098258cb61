/*
 * A CONNECT proxy on the loopback address that gives real connections a chosen delay and
 * bandwidth. The accepting thread hands each client to a Tunnel with its own worker, which checks
 * the requested host, connects to it and runs two TLink objects, one per direction, each with a
 * reader and a writer thread. All of them watch stopping_, but a thread blocked on a socket cannot
 * see a flag, so the destructor also shuts sockets down and then joins.
 */
#include "bench/viewer/DelayProxy.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <string>
#include <utility>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Turns off Nagle's algorithm, so the kernel does not hold back small writes and add waits the
// profile did not ask for.
void NoDelay(int socket)
{
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

bool SendAll(int socket, const char *data, size_t size)
{
    while (size > 0) {
        // The kernel may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed
        // peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

int ConnectTo(const std::string &host, const std::string &port)
{
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return -1;
    int socket = -1;
    // Tries the resolved addresses in order until one connects. The caller owns the returned
    // socket; -1 means none did.
    for (addrinfo *address = found; address != nullptr && socket < 0; address = address->ai_next) {
        socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (socket >= 0 && ::connect(socket, address->ai_addr, address->ai_addrlen) != 0) {
            ::close(socket);
            socket = -1;
        }
    }
    ::freeaddrinfo(found);
    if (socket >= 0)
        NoDelay(socket);
    return socket;
}

// One direction of a tunnel: bytes leave the wire one after another at the
// bandwidth and arrive a fixed delay later.
class TLink {
public:
    TLink(int from, int to, const TNetworkProfile &profile, const std::atomic<bool> &stopping)
        : from_(from), to_(to), profile_(profile), stopping_(stopping)
    {
    }

    void Start()
    {
        reader_ = std::thread([this] { Read(); });
        writer_ = std::thread([this] { Write(); });
    }
    void Join()
    {
        reader_.join();
        writer_.join();
    }
    void Wake() { ready_.notify_all(); }

private:
    struct Packet {
        Clock::time_point Due;
        std::string Bytes; // empty: the sender closed its side
    };

    void Push(std::string bytes)
    {
        const Clock::time_point now = Clock::now();
        // A piece starts once the previous one has left the wire. At 10 Mbit/s, 16384 bytes take
        // 13.1 ms, so a second piece read at the same moment leaves after 26.2 ms. Only the reader
        // thread touches wireFree_, so it needs no lock.
        const Clock::time_point start = std::max(now, wireFree_);
        wireFree_ = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(double(bytes.size()) * 8.0 / profile_.BitsPerSecond));
        std::lock_guard<std::mutex> lock(lock_);
        // The delay is added after the wire time and does not occupy the wire, so it costs no
        // bandwidth. Due times never decrease, so a plain queue keeps them in order.
        queue_.push_back(Packet{wireFree_ + profile_.OneWayDelay, std::move(bytes)});
        ready_.notify_all();
    }

    void Read()
    {
        // Small pieces, so the pacing is fine-grained.
        char buffer[16384];
        for (;;) {
            const ssize_t got = ::recv(from_, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            Push(std::string(buffer, static_cast<size_t>(got)));
        }
        // The end mark travels through the queue like data, so the other side sees the close only
        // after the bytes before it.
        Push(std::string());
    }

    void Write()
    {
        for (;;) {
            std::unique_lock<std::mutex> lock(lock_);
            ready_.wait(lock, [this] { return !queue_.empty() || stopping_; });
            if (stopping_)
                return;
            Packet packet = std::move(queue_.front());
            queue_.pop_front();
            // Waiting releases the lock, so the reader can go on queueing. The predicate ignores
            // new packets: the result is false when the packet is due and true only when the proxy
            // is stopping.
            if (ready_.wait_until(lock, packet.Due, [this] { return stopping_.load(); }))
                return;
            // A send can block for long; holding the lock through it would stall the reader.
            lock.unlock();
            if (packet.Bytes.empty() || !SendAll(to_, packet.Bytes.data(), packet.Bytes.size())) {
                ::shutdown(to_, SHUT_WR);
                ::shutdown(from_, SHUT_RD); // ends the reader when the receiver went away
                // Only this direction has ended; the opposite link may still carry data.
                return;
            }
        }
    }

    int from_, to_;
    TNetworkProfile profile_;
    const std::atomic<bool> &stopping_;
    Clock::time_point wireFree_;
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Packet> queue_;
    std::thread reader_, writer_;
};

} // namespace

struct TDelayProxy::Tunnel {
    int Client = -1;
    int Upstream = -1;
    std::thread Worker;
    std::atomic<bool> Done{false};
    // Guards the descriptors and Links, which the worker changes while Stop may be reading them
    // from another thread.
    std::mutex Lock;
    TLink *Links[2] = {nullptr, nullptr};

    // Shuts the sockets down but leaves closing to the worker, so no descriptor number is reused
    // while a link thread still works with it.
    void Stop()
    {
        std::lock_guard<std::mutex> lock(Lock);
        if (Client >= 0)
            ::shutdown(Client, SHUT_RDWR);
        if (Upstream >= 0)
            ::shutdown(Upstream, SHUT_RDWR);
        for (TLink *link : Links)
            if (link != nullptr)
                link->Wake();
    }
};

TDelayProxy::TDelayProxy(TNetworkProfile profile, QStringList allowedHosts)
    : profile_(profile), allowed_(std::move(allowedHosts))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at zero, so the system picks a free one and getsockname reads it back. On
    // failure no acceptor starts, which the destructor allows for.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

TDelayProxy::~TDelayProxy()
{
    // The flag goes first, so the acceptor finds it set when the shutdown wakes it. Once that
    // thread is joined, no further tunnel can appear.
    stopping_ = true;
    if (listener_ >= 0)
        ::shutdown(listener_, SHUT_RDWR);
    if (acceptor_.joinable())
        acceptor_.join();
    std::vector<std::shared_ptr<Tunnel>> tunnels;
    {
        std::lock_guard<std::mutex> lock(lock_);
        tunnels.swap(tunnels_);
    }
    for (const auto &tunnel : tunnels) {
        tunnel->Stop();
        tunnel->Worker.join();
    }
    if (listener_ >= 0)
        ::close(listener_);
}

QString TDelayProxy::Url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port_);
}

void TDelayProxy::Accept()
{
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0 || stopping_) {
            // A client accepted during shutdown has no tunnel to own it, so it is closed here.
            if (client >= 0)
                ::close(client);
            return;
        }
        NoDelay(client);
        auto tunnel = std::make_shared<Tunnel>();
        tunnel->Client = client;
        std::lock_guard<std::mutex> lock(lock_);
        // Tunnels that ended are joined here, so a long run keeps no dead threads.
        std::erase_if(tunnels_, [](const std::shared_ptr<Tunnel> &old) {
            // Done is the worker's last step but for releasing its lock, so this join hardly
            // delays the next client.
            if (!old->Done)
                return false;
            old->Worker.join();
            return true;
        });
        tunnels_.push_back(tunnel);
        // The worker holds its own shared pointer, which keeps the tunnel alive until the thread
        // function ends.
        tunnel->Worker = std::thread([this, tunnel] {
            Serve(*tunnel);
            std::lock_guard<std::mutex> guard(tunnel->Lock);
            // Each descriptor becomes -1 as it is closed, so a later Stop cannot shut down an
            // unrelated socket that got the same number.
            for (int *socket : {&tunnel->Client, &tunnel->Upstream})
                if (*socket >= 0)
                    ::close(std::exchange(*socket, -1));
            tunnel->Done = true;
        });
    }
}

void TDelayProxy::Serve(Tunnel &tunnel)
{
    const int client = tunnel.Client;
    std::string request;
    char buffer[1024];
    // Reads up to the blank line that ends the header; the size limit stops a client that never
    // sends one.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        request.append(buffer, static_cast<size_t>(got));
    }
    // "CONNECT host:port HTTP/1.1"
    const size_t space = request.find(' ');
    const size_t end = request.find(' ', space + 1);
    // For "CONNECT host:443 HTTP/1.1" the spaces are at 7 and 16, so the target is "host:443" and
    // its colon is at 4.
    const std::string target = space == std::string::npos ? std::string() : request.substr(space + 1, end - space - 1);
    const size_t colon = target.rfind(':');
    const std::string host = target.substr(0, colon);
    if (request.rfind("CONNECT ", 0) != 0 || colon == std::string::npos ||
        !allowed_.contains(QString::fromStdString(host))) {
        static const char refused[] = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n";
        // The size less one leaves out the string's terminating zero.
        SendAll(client, refused, sizeof refused - 1);
        return;
    }
    const int upstream = ConnectTo(host, target.substr(colon + 1));
    if (upstream < 0)
        return;
    {
        // From here on Stop can reach the upstream socket too.
        std::lock_guard<std::mutex> lock(tunnel.Lock);
        tunnel.Upstream = upstream;
    }
    // The TCP handshake of a real connection costs one round trip.
    const Clock::time_point handshakeDone = Clock::now() + 2 * profile_.OneWayDelay;
    // Sleeping in short steps lets stopping_ cut the wait short; a one-way delay of 25 ms makes it
    // 50 ms.
    while (Clock::now() < handshakeDone && !stopping_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    static const char established[] = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (stopping_ || !SendAll(client, established, sizeof established - 1))
        return;
    TLink up(client, upstream, profile_, stopping_);
    TLink down(upstream, client, profile_, stopping_);
    {
        std::lock_guard<std::mutex> lock(tunnel.Lock);
        tunnel.Links[0] = &up;
        tunnel.Links[1] = &down;
    }
    up.Start();
    down.Start();
    up.Join();
    down.Join();
    // The links are locals of this function, so the pointers are cleared under the lock before
    // they are destroyed, and Stop never wakes a dead link.
    std::lock_guard<std::mutex> lock(tunnel.Lock);
    tunnel.Links[0] = tunnel.Links[1] = nullptr;
}

} // namespace bench
