#include "platform/HttpClient.h"

#include <QSaveFile>
#include <QUrl>

#include <curl/curl.h>

namespace plat {

namespace {

// The system's hashed certificate folder, searched besides an extra bundle.
constexpr const char *kSystemCaPath = "/etc/ssl/certs";

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t AppendToString(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

size_t WriteToFile(char *data, size_t size, size_t count, void *target)
{
    const qint64 written = static_cast<QSaveFile *>(target)->write(data, static_cast<qint64>(size * count));
    return written < 0 ? 0 : static_cast<size_t>(written); // a short count makes libcurl stop with an error
}

int CheckCancel(void *cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *flag = static_cast<const std::atomic<bool> *>(cancel);
    return flag != nullptr && flag->load() ? 1 : 0;
}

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
// options every request shares.
void THttpClient::Configure(Handle &handle) const
{
    CURL *curl = handle.curl;
    curl_easy_reset(curl);
    handle.error[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, handle.error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.MaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.ConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits_.LowSpeedLimitBytes);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits_.LowSpeedTimeSeconds);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!extraCa_.isEmpty()) {
        // CAINFO replaces the default bundle, so the system folder is named as well.
        curl_easy_setopt(curl, CURLOPT_CAINFO, extraCa_.toLocal8Bit().constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, kSystemCaPath);
    }
    if (!Request.UserAgent.isEmpty())
        curl_easy_setopt(curl, CURLOPT_USERAGENT, Request.UserAgent.toUtf8().constData());
}

THttpClient::Outcome THttpClient::Transfer(const QString &url, Writer writer, void *target,
                                           const std::atomic<bool> *cancel)
{
    auto handle = Borrow();
    Configure(*handle);
    const HeaderList headers(Request);
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(handle->curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(handle->curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle->curl, CURLOPT_WRITEFUNCTION, writer);
    curl_easy_setopt(handle->curl, CURLOPT_WRITEDATA, target);
    if (cancel != nullptr) {
        curl_easy_setopt(handle->curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(handle->curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
        curl_easy_setopt(handle->curl, CURLOPT_XFERINFODATA, cancel);
    }
    Outcome outcome;
    const CURLcode result = curl_easy_perform(handle->curl);
    outcome.Code = static_cast<int>(result);
    curl_easy_getinfo(handle->curl, CURLINFO_RESPONSE_CODE, &outcome.Status);
    outcome.Error = QString::fromUtf8(handle->error[0] != '\0' ? handle->error : curl_easy_strerror(result));
    GiveBack(std::move(handle));
    return outcome;
}

QString THttpClient::Get(const QString &url)
{
    if (!IsWebAddress(url))
        throw EHttpError(0, QStringLiteral("Not a web address: %1").arg(url));
    std::string body;
    const Outcome outcome = Transfer(url, AppendToString, &body, nullptr);
    if (outcome.Code != CURLE_OK)
        throw EHttpError(static_cast<int>(outcome.Status), outcome.Error);
    if (outcome.Status >= 400)
        throw EHttpError(static_cast<int>(outcome.Status), QStringLiteral("HTTP/1.1 %1").arg(outcome.Status));
    return QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
}

bool THttpClient::DownloadToFile(const QString &url, const QString &fileName, const std::atomic<bool> *cancel)
{
    if (!IsWebAddress(url))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const Outcome outcome = Transfer(url, WriteToFile, &file, cancel);
    if (outcome.Code != CURLE_OK || outcome.Status >= 400 || (cancel != nullptr && cancel->load())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace plat
