#pragma once
// The HTTP client of the program (libcurl): a page GET as text and a download of
// an address into a file. TLS peer and host checks are always on; besides the
// system CA store an extra PEM bundle can be trusted (local test services).
// Connections are kept between calls. Safe to use from several threads at once:
// every call borrows an idle transfer handle (with its open connections) from
// the client's own small pool.
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/Exceptions.h"

namespace plat {

// A failed page fetch: no connection, a TLS failure, a time-out or an HTTP error
// status. StatusCode is the HTTP status (0 when no answer came).
class EHttpError : public Exception {
public:
    EHttpError(int statusCode, QString message) : Exception(std::move(message)), status_(statusCode) {}
    int StatusCode() const { return status_; }

private:
    int status_;
};

// The request header values sent with every request.
struct THttpRequest {
    QString AcceptLanguage;
    QString UserAgent;
};

// Limits that keep a dead or stalled server from holding a thread for ever.
struct THttpLimits {
    long ConnectTimeoutSeconds = 15;  // TCP and TLS handshake
    long LowSpeedLimitBytes = 1;      // abort when slower than this ...
    long LowSpeedTimeSeconds = 30;    // ... for this long
    long MaxRedirects = 5;            // followed to http/https addresses only
};

class THttpClient {
public:
    // extraCaFile: a PEM bundle trusted besides the system store (empty: none).
    explicit THttpClient(QString extraCaFile = QString(), THttpLimits limits = THttpLimits());
    ~THttpClient();
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    THttpRequest Request;

    // GET of an http/https address; the body decoded as UTF-8. Raises EHttpError
    // on any failure, including an HTTP status of 400 or more.
    QString Get(const QString &url);

    // Downloads an http/https address into fileName: the body is written under a
    // temporary name beside it and renamed on success, so a failed, refused
    // (status 400 or more) or cancelled download leaves no file and an existing
    // file of that name untouched. cancel (optional) aborts the transfer when set.
    bool DownloadToFile(const QString &url, const QString &fileName, const std::atomic<bool> *cancel = nullptr);

    static bool IsWebAddress(const QString &url);

private:
    struct Handle;
    // What one transfer ended with: libcurl's result code, the HTTP status (0 when no
    // answer came) and a readable error.
    struct Outcome {
        int Code = 0;
        long Status = 0;
        QString Error;
    };
    using Writer = size_t (*)(char *data, size_t size, size_t count, void *target);

    std::unique_ptr<Handle> Borrow();
    void GiveBack(std::unique_ptr<Handle> handle);
    void Configure(Handle &handle) const;
    // Runs one transfer of url on a pooled handle, the body going to writer(target).
    Outcome Transfer(const QString &url, Writer writer, void *target, const std::atomic<bool> *cancel);

    QString extraCa_;
    THttpLimits limits_;
    std::mutex poolLock_;
    std::vector<std::unique_ptr<Handle>> idle_;
};

} // namespace plat
