#pragma once
// A loopback HTTP CONNECT proxy that plays a slower network: every byte is held
// for a fixed delay in each direction and both directions are limited to a
// bandwidth. A new tunnel answers its CONNECT only after one round trip, as a TCP
// handshake would cost. TLS passes through untouched, so certificate checks are
// the real ones. Only the hosts it is given are reached.
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

struct TNetworkProfile {
    std::chrono::microseconds OneWayDelay{20000};
    double BitsPerSecond = 50e6;
};

class TDelayProxy {
public:
    TDelayProxy(TNetworkProfile profile, QStringList allowedHosts);
    ~TDelayProxy();
    TDelayProxy(const TDelayProxy &) = delete;
    TDelayProxy &operator=(const TDelayProxy &) = delete;

    bool Running() const { return port_ > 0; }
    QString Url() const; // "http://127.0.0.1:<port>"
    const TNetworkProfile &Profile() const { return profile_; }

    struct Tunnel;

private:
    void Accept();
    void Serve(Tunnel &tunnel);

    TNetworkProfile profile_;
    QStringList allowed_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex lock_;
    std::vector<std::shared_ptr<Tunnel>> tunnels_;
};

} // namespace bench
