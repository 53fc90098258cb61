#pragma once
// The HTTP client of the program (libcurl): a page GET as text and a download of
// an address into a file, waited for or started to end on their own (StartGet,
// StartDownload), any number side by side.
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
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/CancelFlag.h"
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

    // How a transfer started by StartGet or StartDownload ended.
    struct TEnd {
        bool Ok = false;          // the whole body came with a status below 400 (a download: and took its name)
        int Status = 0;           // the HTTP status, 0 when no answer came
        QString Error;            // readable, when not Ok
        QString Page;             // StartGet: the body as text
        std::exception_ptr Setup; // the libcurl in use refused a safety option (EHttpSetupError)
    };
    using TEnded = std::function<void(TEnd end)>;
    // The same transfers as Get and DownloadToFile, without waiting: ended runs on the
    // network thread once the transfer ended (at once for an address that is no web
    // address). A download's body goes into a file beside fileName as it arrives and
    // takes the name when it is whole, as with DownloadToFile. Setting cancel ends
    // the transfer (not Ok); Wake has the network thread look at once.
    void StartGet(const QString &url, TCancelFlag cancel, TEnded ended);
    void StartDownload(const QString &url, const QString &fileName, TCancelFlag cancel, TEnded ended,
                       int64_t maxBytes = 0, BodyTap tap = BodyTap(), TDurability durability = TDurability::Flushed);
    void Wake();

    // Where a transfer's body goes, with the cap on its size (used by the transfer only).
    struct Sink;
    // One transfer handed to the network thread, and what it ended with.
    struct Job;
    struct Outcome;

private:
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

} // namespace plat
