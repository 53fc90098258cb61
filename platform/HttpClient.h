#pragma once
// The HTTP client of the program (libcurl): a page GET as text and a download of
// an address into a file, and several transfers side by side (THttpTransfers).
// TLS peer and host checks are always on; besides the system CA store an extra PEM
// bundle can be trusted (local test services).
//
// Every transfer of a client runs on the client's one network thread (libcurl's
// multi interface), whichever thread asked for it; the caller waits for its end.
// So all transfers share one connection cache, one DNS cache and one TLS session
// cache (a libcurl share object): consecutive calls and side-by-side transfers to
// a host reuse its connections instead of repeating handshakes. One thread, because
// libcurl's shared connection cache is not safe to use from several threads at
// once. Safe to call from several threads at once.
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Exceptions.h"
#include "platform/FileReplace.h"

namespace plat {

// A failed transfer: no connection, a TLS failure, a time-out, a size cap, a
// cancel or an HTTP error status. StatusCode is the HTTP status (0 when no answer
// came).
class EHttpError : public Exception {
public:
    EHttpError(int statusCode, QString message) : Exception(std::move(message)), status_(statusCode) {}
    int StatusCode() const { return status_; }

private:
    int status_;
};

// The libcurl found at run time refused an option that the transfer's safety
// rests on (allowed protocols, redirects, TLS checks). Not an EHttpError: it must
// never pass for an ordinary network failure.
class EHttpSetupError : public Exception {
    using Exception::Exception;
};

// The request header values sent with every request.
struct THttpRequest {
    QString AcceptLanguage;
    QString UserAgent;
};

// Limits that keep a dead, stalled or endless server from holding a thread for
// ever or filling the disk. A slow but real connection passes them: the floor
// only trips below 1 KB/s kept up for 15 s.
struct THttpLimits {
    long ConnectTimeoutSeconds = 15;   // TCP and TLS handshake
    long LowSpeedLimitBytes = 1024;    // abort when slower than this many bytes a second ...
    long LowSpeedTimeSeconds = 15;     // ... for this long
    long PageTimeoutSeconds = 60;      // the whole of a Get
    long DownloadTimeoutSeconds = 300; // the whole of a DownloadToFile
    int64_t MaxPageBytes = int64_t(16) << 20;      // a page is some 100 KB
    int64_t MaxDownloadBytes = int64_t(256) << 20; // callers may pass their own cap
    long MaxRedirects = 5;             // never from https to http
};

class THttpClient {
public:
    // extraCaFile: a PEM bundle trusted besides the system store (empty: none).
    // Raises EHttpSetupError when the libcurl in use refuses a safety option.
    explicit THttpClient(QString extraCaFile = QString(), THttpLimits limits = THttpLimits());
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    THttpRequest Request;
    const THttpLimits &Limits() const { return limits_; }

    // GET of an http/https address; the body decoded as UTF-8. Raises EHttpError
    // on any failure, including an HTTP status of 400 or more, an exceeded limit and
    // a cancel; cancel (optional) aborts the transfer when set.
    QString Get(const QString &url, const std::atomic<bool> *cancel = nullptr);

    // Downloads an http/https address into fileName: the body is written under a
    // temporary name beside it and renamed on success, so a failed, refused
    // (status 400 or more), oversized (more than maxBytes; 0: the client's
    // MaxDownloadBytes) or cancelled download, and one the disk cannot take (full,
    // read-only, a name that cannot be replaced), leaves no file and an existing file
    // of that name untouched: the result is then false. cancel (optional) aborts the transfer when set. tap
    // (optional) sees every piece of the body as it is written, so a caller can work
    // on the bytes while the rest still arrives. A file the user keeps is flushed to
    // disk before it takes the name; a cache file the program can fetch again is not
    // (the flush costs more than the transfer of a picture over a fast line).
    using BodyTap = std::function<void(const char *data, size_t size)>;
    using TDurability = plat::TDurability;
    bool DownloadToFile(const QString &url, const QString &fileName, const std::atomic<bool> *cancel = nullptr,
                        int64_t maxBytes = 0, const BodyTap &tap = BodyTap(),
                        TDurability durability = TDurability::Flushed);

    static bool IsWebAddress(const QString &url);

    // Where a transfer's body goes, with the cap on its size (used by the transfer only).
    struct Sink;
    // One transfer handed to the network thread, and what it ended with.
    struct Job;
    struct Outcome;

private:
    friend class THttpTransfers;
    class Network;

    // Runs one transfer of url on the network thread and waits for its end, the body
    // going to sink.
    Outcome Transfer(const QString &url, Sink &sink, long timeoutSeconds, const std::atomic<bool> *cancel);
    // Hands a transfer to the network thread; its Ended runs there.
    void Submit(std::shared_ptr<Job> job);

    QString extraCa_;
    THttpLimits limits_;
    std::unique_ptr<Network> network_;
};

// Transfers of one client that run side by side, each a GET of a page or a download
// into a file; the caller starts them and takes their ends one by one, in the
// order they end. Used from one thread.
class THttpTransfers {
public:
    // cancel (optional) ends the running transfers when set, as failures.
    explicit THttpTransfers(THttpClient &client, const std::atomic<bool> *cancel = nullptr);
    // Stops the transfers still running and waits for them; their files are removed.
    ~THttpTransfers();
    THttpTransfers(const THttpTransfers &) = delete;
    THttpTransfers &operator=(const THttpTransfers &) = delete;

    struct TEnd {
        int Tag = 0;
        bool Ok = false; // the whole body came, with a status below 400
        QString Page;    // a page's text
    };
    // A GET of a page, with the page limits of THttpClient::Get.
    void Get(int tag, const QString &url);
    // A download into fileName (created or emptied), with the limits of
    // THttpClient::DownloadToFile; tap (optional) sees the body as it arrives, on the
    // network thread. A download that fails leaves no file.
    void Download(int tag, const QString &url, const QString &fileName, int64_t maxBytes = 0,
                  const THttpClient::BodyTap &tap = THttpClient::BodyTap());
    // Waits for the next transfer to end; nothing when none runs.
    std::optional<TEnd> Next();
    int Running() const { return static_cast<int>(transfers_.size()); }

private:
    struct Transfer;
    void Start(std::unique_ptr<Transfer> transfer, const QString &url, long timeoutSeconds, bool ready);
    TEnd Finish(std::unique_ptr<Transfer> transfer, bool complete);

    THttpClient &client_;
    const std::atomic<bool> *cancel_;
    std::atomic<bool> stop_{false};
    std::map<const Transfer *, std::unique_ptr<Transfer>> transfers_;
    std::mutex lock_;
    std::condition_variable ended_;
    std::deque<std::pair<const Transfer *, bool>> ends_; // guarded by lock_
};

} // namespace plat
