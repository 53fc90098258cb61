#include "platform/HttpClient.h"

#include <QUrl>

#include <curl/curl.h>

#include <functional>

namespace plat {

struct THttpClient::Sink {
    std::function<bool(const char *data, size_t size)> Write;
    int64_t MaxBytes = 0;
    int64_t Received = 0;
    bool Exceeded = false;
};

namespace {

// The system's hashed certificate folder, searched besides an extra bundle.
constexpr const char *kSystemCaPath = "/etc/ssl/certs";

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A short count makes libcurl stop with a write error.
size_t WriteBody(char *data, size_t size, size_t count, void *target)
{
    auto &sink = *static_cast<THttpClient::Sink *>(target);
    const size_t bytes = size * count;
    if (sink.Received + static_cast<int64_t>(bytes) > sink.MaxBytes) {
        sink.Exceeded = true;
        return 0;
    }
    sink.Received += static_cast<int64_t>(bytes);
    return sink.Write(data, bytes) ? bytes : 0;
}

int CheckCancel(void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *flag = static_cast<const std::atomic<bool> *>(cancel);
    return flag != nullptr && flag->load() ? 1 : 0;
}

// An option the transfer depends on is never dropped silently: a libcurl that
// refuses one stops the transfer with EHttpSetupError.
template <typename Value>
void Set(CURL *curl, CURLoption option, const char *name, Value value)
{
    const CURLcode result = curl_easy_setopt(curl, option, value);
    if (result != CURLE_OK)
        throw EHttpSetupError(QStringLiteral("The HTTP library refused %1: %2")
                                  .arg(QLatin1String(name), QString::fromUtf8(curl_easy_strerror(result))));
}
#define GLIM_SET(curl, option, value) Set(curl, option, #option, value)

// Owns the header list of one request.
class HeaderList {
public:
    explicit HeaderList(const THttpRequest &request)
    {
        if (!request.AcceptLanguage.isEmpty())
            list_ = curl_slist_append(list_, ("Accept-Language: " + request.AcceptLanguage).toUtf8().constData());
    }
    ~HeaderList() { curl_slist_free_all(list_); }
    HeaderList(const HeaderList &) = delete;
    HeaderList &operator=(const HeaderList &) = delete;
    curl_slist *get() const { return list_; }

private:
    curl_slist *list_ = nullptr;
};

} // namespace

struct THttpClient::Handle {
    Handle() : curl(curl_easy_init()) {}
    ~Handle() { curl_easy_cleanup(curl); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    CURL *curl;
    char error[CURL_ERROR_SIZE] = {};
};

THttpClient::THttpClient(QString extraCaFile, THttpLimits limits) : extraCa_(std::move(extraCaFile)), limits_(limits)
{
    InitCurlOnce();
    // Applies every option once, so a libcurl that refuses one fails at start.
    auto handle = Borrow();
    Configure(*handle, QStringLiteral("https://localhost/"));
    GiveBack(std::move(handle));
}

THttpClient::~THttpClient() = default;

bool THttpClient::IsWebAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

std::unique_ptr<THttpClient::Handle> THttpClient::Borrow()
{
    {
        std::lock_guard<std::mutex> lock(poolLock_);
        if (!idle_.empty()) {
            auto handle = std::move(idle_.back());
            idle_.pop_back();
            return handle;
        }
    }
    auto handle = std::make_unique<Handle>();
    if (handle->curl == nullptr)
        throw EHttpError(0, QStringLiteral("Could not create an HTTP transfer"));
    return handle;
}

void THttpClient::GiveBack(std::unique_ptr<Handle> handle)
{
    std::lock_guard<std::mutex> lock(poolLock_);
    idle_.push_back(std::move(handle));
}

// Resets the handle (its open connections and TLS sessions stay) and applies the
// options every request shares. Redirects keep to the scheme's level of safety:
// from an https address only to https.
void THttpClient::Configure(Handle &handle, const QString &url) const
{
    CURL *curl = handle.curl;
    curl_easy_reset(curl);
    handle.error[0] = '\0';
    const bool secure = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    GLIM_SET(curl, CURLOPT_ERRORBUFFER, handle.error);
    GLIM_SET(curl, CURLOPT_NOSIGNAL, 1L);
    GLIM_SET(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    GLIM_SET(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    GLIM_SET(curl, CURLOPT_FOLLOWLOCATION, 1L);
    GLIM_SET(curl, CURLOPT_MAXREDIRS, limits_.MaxRedirects);
    GLIM_SET(curl, CURLOPT_CONNECTTIMEOUT, limits_.ConnectTimeoutSeconds);
    GLIM_SET(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.LowSpeedLimitBytes);
    GLIM_SET(curl, CURLOPT_LOW_SPEED_TIME, limits_.LowSpeedTimeSeconds);
    GLIM_SET(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    GLIM_SET(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCa_.isEmpty()) {
        // CAINFO replaces the default bundle, so the system folder is named as well.
        GLIM_SET(curl, CURLOPT_CAINFO, extraCa_.toLocal8Bit().constData());
        GLIM_SET(curl, CURLOPT_CAPATH, kSystemCaPath);
    }
    if (!Request.UserAgent.isEmpty())
        GLIM_SET(curl, CURLOPT_USERAGENT, Request.UserAgent.toUtf8().constData());
}

THttpClient::Outcome THttpClient::Transfer(const QString &url, Sink &sink, long timeoutSeconds,
                                           const std::atomic<bool> *cancel)
{
    auto handle = Borrow();
    Configure(*handle, url);
    CURL *curl = handle->curl;
    const HeaderList headers(Request);
    const QByteArray address = url.toUtf8();
    GLIM_SET(curl, CURLOPT_URL, address.constData());
    GLIM_SET(curl, CURLOPT_HTTPHEADER, headers.get());
    GLIM_SET(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    // Refused at once when the announced length is too big; the sink counts the rest.
    GLIM_SET(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.MaxBytes));
    GLIM_SET(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    GLIM_SET(curl, CURLOPT_WRITEDATA, &sink);
    if (cancel != nullptr) {
        GLIM_SET(curl, CURLOPT_NOPROGRESS, 0L);
        GLIM_SET(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        GLIM_SET(curl, CURLOPT_XFERINFODATA, cancel);
    }
    Outcome outcome;
    const CURLcode result = curl_easy_perform(curl);
    outcome.Code = static_cast<int>(result);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.Status);
    if (sink.Exceeded || result == CURLE_FILESIZE_EXCEEDED)
        outcome.Error = QStringLiteral("The answer is larger than %1 bytes").arg(sink.MaxBytes);
    else
        outcome.Error = QString::fromUtf8(handle->error[0] != '\0' ? handle->error : curl_easy_strerror(result));
    GiveBack(std::move(handle));
    return outcome;
}

QString THttpClient::Get(const QString &url, const std::atomic<bool> *cancel)
{
    if (!IsWebAddress(url))
        throw EHttpError(0, QStringLiteral("Not a web address: %1").arg(url));
    std::string body;
    Sink sink{.Write = [&body](const char *data, size_t size) {
                  body.append(data, size);
                  return true;
              },
              .MaxBytes = limits_.MaxPageBytes};
    const Outcome outcome = Transfer(url, sink, limits_.PageTimeoutSeconds, cancel);
    if (outcome.Code != CURLE_OK)
        throw EHttpError(static_cast<int>(outcome.Status), outcome.Error);
    if (outcome.Status >= 400)
        throw EHttpError(static_cast<int>(outcome.Status), QStringLiteral("HTTP/1.1 %1").arg(outcome.Status));
    return QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
}

bool THttpClient::DownloadToFile(const QString &url, const QString &fileName, const std::atomic<bool> *cancel,
                                 int64_t maxBytes, const BodyTap &tap, TDurability durability)
{
    if (!IsWebAddress(url))
        return false;
    const auto transfer = [&](QIODevice &file) {
        Sink sink{.Write = [&file, &tap](const char *data, size_t size) {
                      if (tap)
                          tap(data, size);
                      return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
                  },
                  .MaxBytes = maxBytes > 0 ? maxBytes : limits_.MaxDownloadBytes};
        const Outcome outcome = Transfer(url, sink, limits_.DownloadTimeoutSeconds, cancel);
        return outcome.Code == CURLE_OK && outcome.Status < 400 && (cancel == nullptr || !cancel->load());
    };
    return ReplaceFile(fileName, transfer, durability).Replaced();
}

} // namespace plat
