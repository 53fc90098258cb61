#pragma once
// The HTTP client of the program (libcurl): a page GET as text and a download of
// an address into a file. TLS peer and host checks are always on; besides the
// system CA store an extra PEM bundle can be trusted (local test services).
// Connections are kept between calls. Safe to use from several threads at once:
// every call borrows an idle transfer handle (with its open connections) from
// the client's own small pool.
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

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

private:
    struct Handle;
    // What one transfer ended with: libcurl's result code, the HTTP status (0 when no
    // answer came) and a readable error.
    struct Outcome {
        int Code = 0;
        long Status = 0;
        QString Error;
    };

    std::unique_ptr<Handle> Borrow();
    void GiveBack(std::unique_ptr<Handle> handle);
    void Configure(Handle &handle, const QString &url) const;
    // Runs one transfer of url on a pooled handle, the body going to sink.
    Outcome Transfer(const QString &url, Sink &sink, long timeoutSeconds, const std::atomic<bool> *cancel);

    QString extraCa_;
    THttpLimits limits_;
    std::mutex poolLock_;
    std::vector<std::unique_ptr<Handle>> idle_;
};

} // namespace plat
