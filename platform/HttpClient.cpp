#include "platform/HttpClient.h"

#include <QFile>
#include <QUrl>

#include <curl/curl.h>

#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct THttpClient::Sink {
    std::function<bool(const char *data, size_t size)> Write;
    int64_t MaxBytes = 0;
    int64_t Received = 0;
    bool Exceeded = false;
};

// What one transfer ended with: libcurl's result code, the HTTP status (0 when no
// answer came), a readable error, and the setup error of a libcurl that refused an
// option (raised to the caller, never taken for a network failure).
struct THttpClient::Outcome {
    int Code = 0;
    long Status = 0;
    QString Error;
    std::exception_ptr Setup;
    bool Complete() const { return Code == CURLE_OK && Status < 400; }
};

struct THttpClient::Job {
    QString Url;
    THttpRequest Request;
    Sink *Body = nullptr;
    long TimeoutSeconds = 0;
    const std::atomic<bool> *Cancel = nullptr; // the caller's
    std::function<void(const Outcome &)> Ended;
    bool Cancelled() const { return Cancel != nullptr && Cancel->load(); }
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

int CheckCancel(void *job, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const THttpClient::Job *>(job)->Cancelled() ? 1 : 0;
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

namespace {

// One libcurl transfer handle; its error buffer holds the last transfer's error.
struct TransferHandle {
    TransferHandle() : curl(curl_easy_init()) {}
    ~TransferHandle() { curl_easy_cleanup(curl); }
    TransferHandle(const TransferHandle &) = delete;
    TransferHandle &operator=(const TransferHandle &) = delete;
    CURL *curl;
    char error[CURL_ERROR_SIZE] = {};
};

} // namespace

// The network thread with its multi handle, the share object and the idle transfer
// handles. Only the network thread touches libcurl once it runs (the client's
// constructor configures one handle before).
class THttpClient::Network {
public:
    explicit Network(const THttpClient &client);
    ~Network();
    Network(const Network &) = delete;
    Network &operator=(const Network &) = delete;

    void Submit(std::shared_ptr<Job> job);
    void Wake() { curl_multi_wakeup(multi_); }
    // Resets the handle (its share stays: the open connections and TLS sessions)
    // and applies the options every request shares, for a request to url.
    void Configure(TransferHandle &handle, const QString &url, const THttpRequest &request) const;
    std::unique_ptr<TransferHandle> Borrow();
    void GiveBack(std::unique_ptr<TransferHandle> handle) { idle_.push_back(std::move(handle)); }

private:
    struct Running {
        std::shared_ptr<Job> Task;
        std::unique_ptr<TransferHandle> Handle;
        std::unique_ptr<HeaderList> Headers;
    };

    void Run();
    void Add(const std::shared_ptr<Job> &job);
    void Configure(Running &running) const;
    void EndFinished();
    void EndCancelled();
    void End(CURL *curl, CURLcode code);

    const THttpClient &client_;
    CURLM *multi_;
    CURLSH *share_;
    std::vector<std::unique_ptr<TransferHandle>> idle_;
    std::map<CURL *, Running> running_;
    std::mutex lock_;
    std::vector<std::shared_ptr<Job>> waiting_; // guarded by lock_
    bool stopping_ = false;                     // guarded by lock_
    std::thread thread_;                        // started by the first transfer
};

namespace {

// How often running transfers are checked for a cancel while nothing else happens.
constexpr int kCancelCheckMs = 50;
// How long the idle network thread sleeps when nothing wakes it.
constexpr int kIdleWaitMs = 60000;

} // namespace

THttpClient::Network::Network(const THttpClient &client)
    : client_(client), multi_(curl_multi_init()), share_(curl_share_init())
{
    if (multi_ == nullptr || share_ == nullptr)
        throw EHttpSetupError(QStringLiteral("The HTTP library could not start"));
    for (const curl_lock_data data : {CURL_LOCK_DATA_CONNECT, CURL_LOCK_DATA_DNS, CURL_LOCK_DATA_SSL_SESSION})
        if (curl_share_setopt(share_, CURLSHOPT_SHARE, data) != CURLSHE_OK)
            throw EHttpSetupError(QStringLiteral("The HTTP library refused to share connections"));
}

THttpClient::Network::~Network()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        stopping_ = true;
    }
    if (thread_.joinable()) {
        curl_multi_wakeup(multi_);
        thread_.join();
    }
    idle_.clear(); // the handles leave the share before it goes
    curl_multi_cleanup(multi_);
    curl_share_cleanup(share_);
}

void THttpClient::Network::Submit(std::shared_ptr<Job> job)
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        waiting_.push_back(std::move(job));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    curl_multi_wakeup(multi_);
}

std::unique_ptr<TransferHandle> THttpClient::Network::Borrow()
{
    if (!idle_.empty()) {
        auto handle = std::move(idle_.back());
        idle_.pop_back();
        return handle;
    }
    auto handle = std::make_unique<TransferHandle>();
    if (handle->curl == nullptr)
        throw EHttpError(0, QStringLiteral("Could not create an HTTP transfer"));
    return handle;
}

// Redirects keep to the scheme's level of safety: from an https address only to https.
void THttpClient::Network::Configure(TransferHandle &handle, const QString &url, const THttpRequest &request) const
{
    CURL *curl = handle.curl;
    const THttpLimits &limits = client_.limits_;
    curl_easy_reset(curl);
    handle.error[0] = '\0';
    const bool secure = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    GLIM_SET(curl, CURLOPT_SHARE, share_);
    GLIM_SET(curl, CURLOPT_ERRORBUFFER, handle.error);
    GLIM_SET(curl, CURLOPT_NOSIGNAL, 1L);
    GLIM_SET(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    GLIM_SET(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    GLIM_SET(curl, CURLOPT_FOLLOWLOCATION, 1L);
    GLIM_SET(curl, CURLOPT_MAXREDIRS, limits.MaxRedirects);
    GLIM_SET(curl, CURLOPT_CONNECTTIMEOUT, limits.ConnectTimeoutSeconds);
    GLIM_SET(curl, CURLOPT_LOW_SPEED_LIMIT, limits.LowSpeedLimitBytes);
    GLIM_SET(curl, CURLOPT_LOW_SPEED_TIME, limits.LowSpeedTimeSeconds);
    GLIM_SET(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    GLIM_SET(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!client_.extraCa_.isEmpty()) {
        // CAINFO replaces the default bundle, so the system folder is named as well.
        GLIM_SET(curl, CURLOPT_CAINFO, client_.extraCa_.toLocal8Bit().constData());
        GLIM_SET(curl, CURLOPT_CAPATH, kSystemCaPath);
    }
    if (!request.UserAgent.isEmpty())
        GLIM_SET(curl, CURLOPT_USERAGENT, request.UserAgent.toUtf8().constData());
}

void THttpClient::Network::Configure(Running &running) const
{
    const Job &job = *running.Task;
    CURL *curl = running.Handle->curl;
    Configure(*running.Handle, job.Url, job.Request);
    running.Headers = std::make_unique<HeaderList>(job.Request);
    GLIM_SET(curl, CURLOPT_URL, job.Url.toUtf8().constData());
    GLIM_SET(curl, CURLOPT_HTTPHEADER, running.Headers->get());
    GLIM_SET(curl, CURLOPT_TIMEOUT, job.TimeoutSeconds);
    // Refused at once when the announced length is too big; the sink counts the rest.
    GLIM_SET(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.Body->MaxBytes));
    GLIM_SET(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    GLIM_SET(curl, CURLOPT_WRITEDATA, job.Body);
    GLIM_SET(curl, CURLOPT_NOPROGRESS, 0L);
    GLIM_SET(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    GLIM_SET(curl, CURLOPT_XFERINFODATA, running.Task.get());
}

void THttpClient::Network::Run()
{
    for (;;) {
        std::vector<std::shared_ptr<Job>> fresh;
        bool stopping = false;
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (stopping_ && waiting_.empty() && running_.empty())
                return;
            fresh.swap(waiting_);
            stopping = stopping_;
        }
        for (const std::shared_ptr<Job> &job : fresh)
            Add(job);
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        EndFinished();
        EndCancelled();
        if (stopping && running_.empty())
            continue; // the last transfer just ended: the client is going
        curl_multi_poll(multi_, nullptr, 0, running_.empty() ? kIdleWaitMs : kCancelCheckMs, nullptr);
    }
}

void THttpClient::Network::Add(const std::shared_ptr<Job> &job)
{
    Running running{job, nullptr, nullptr};
    try {
        running.Handle = Borrow();
        Configure(running);
    } catch (const Exception &error) {
        Outcome outcome;
        outcome.Code = CURLE_FAILED_INIT;
        outcome.Error = error.Message();
        if (dynamic_cast<const EHttpSetupError *>(&error) != nullptr)
            outcome.Setup = std::current_exception();
        if (running.Handle)
            GiveBack(std::move(running.Handle));
        job->Ended(outcome);
        return;
    }
    CURL *curl = running.Handle->curl;
    running_.emplace(curl, std::move(running));
    curl_multi_add_handle(multi_, curl);
}

void THttpClient::Network::EndFinished()
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi_, &left))
        if (message->msg == CURLMSG_DONE)
            End(message->easy_handle, message->data.result);
}

// A transfer waiting for a slow answer calls no progress function: the cancel is
// seen here.
void THttpClient::Network::EndCancelled()
{
    std::vector<CURL *> cancelled;
    for (const auto &[curl, running] : running_)
        if (running.Task->Cancelled())
            cancelled.push_back(curl);
    for (CURL *curl : cancelled)
        End(curl, CURLE_ABORTED_BY_CALLBACK);
}

void THttpClient::Network::End(CURL *curl, CURLcode code)
{
    auto found = running_.find(curl);
    if (found == running_.end())
        return;
    Running running = std::move(found->second);
    running_.erase(found);
    curl_multi_remove_handle(multi_, curl);
    const Sink &sink = *running.Task->Body;
    Outcome outcome;
    outcome.Code = static_cast<int>(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.Status);
    if (sink.Exceeded || code == CURLE_FILESIZE_EXCEEDED)
        outcome.Error = QStringLiteral("The answer is larger than %1 bytes").arg(sink.MaxBytes);
    else
        outcome.Error = QString::fromUtf8(running.Handle->error[0] != '\0' ? running.Handle->error
                                                                            : curl_easy_strerror(code));
    GiveBack(std::move(running.Handle));
    running.Task->Ended(outcome);
}

THttpClient::THttpClient(QString extraCaFile, THttpLimits limits)
    : extraCa_(std::move(extraCaFile)), limits_(limits)
{
    InitCurlOnce();
    network_ = std::make_unique<Network>(*this);
    // Applies every option once, so a libcurl that refuses one fails at start.
    auto handle = network_->Borrow();
    network_->Configure(*handle, QStringLiteral("https://localhost/"), Request);
    network_->GiveBack(std::move(handle));
}

THttpClient::~THttpClient() = default;

bool THttpClient::IsWebAddress(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == "http" || scheme == "https") && !parsed.host().isEmpty();
}

void THttpClient::Submit(std::shared_ptr<Job> job)
{
    job->Request = Request;
    network_->Submit(std::move(job));
}

THttpClient::Outcome THttpClient::Transfer(const QString &url, Sink &sink, long timeoutSeconds,
                                           const std::atomic<bool> *cancel)
{
    std::mutex lock;
    std::condition_variable ended;
    std::optional<Outcome> result;
    auto job = std::make_shared<Job>();
    job->Url = url;
    job->Body = &sink;
    job->TimeoutSeconds = timeoutSeconds;
    job->Cancel = cancel;
    // Told while the lock is held, so this call cannot return (and take the lock and
    // the condition with it) before the network thread let go of them.
    job->Ended = [&](const Outcome &outcome) {
        std::lock_guard<std::mutex> hold(lock);
        result = outcome;
        ended.notify_one();
    };
    Submit(std::move(job));
    std::unique_lock<std::mutex> hold(lock);
    ended.wait(hold, [&] { return result.has_value(); });
    if (result->Setup)
        std::rethrow_exception(result->Setup);
    return *result;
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
        return outcome.Complete() && (cancel == nullptr || !cancel->load());
    };
    return ReplaceFile(fileName, transfer, durability).Replaced();
}

namespace {

// What a transfer started without waiting owns until it ends: a page's bytes, or the
// file a download goes into as its bytes arrive.
struct TStarted {
    THttpClient::Sink Body;
    std::string Bytes;
    std::unique_ptr<TFileReplacement> File;
    TCancelFlag Cancel;
};

} // namespace

void THttpClient::Wake()
{
    network_->Wake();
}

namespace {

THttpClient::TEnd Failed(QString error)
{
    return THttpClient::TEnd{.Ok = false, .Status = 0, .Error = std::move(error), .Page = {}, .Setup = {}};
}

// The job of a transfer that does not wait, its body going to started's sink.
std::shared_ptr<THttpClient::Job> JobFor(const QString &url, const std::shared_ptr<TStarted> &started,
                                         long timeoutSeconds)
{
    auto job = std::make_shared<THttpClient::Job>();
    job->Url = url;
    job->Body = &started->Body;
    job->TimeoutSeconds = timeoutSeconds;
    job->Cancel = started->Cancel.get();
    return job;
}

} // namespace

void THttpClient::StartGet(const QString &url, TCancelFlag cancel, TEnded ended)
{
    if (!IsWebAddress(url)) {
        ended(Failed(QStringLiteral("Not a web address: %1").arg(url)));
        return;
    }
    auto started = std::make_shared<TStarted>();
    started->Cancel = std::move(cancel);
    std::string *bytes = &started->Bytes;
    started->Body = {.Write = [bytes](const char *data, size_t size) {
                         bytes->append(data, size);
                         return true;
                     },
                     .MaxBytes = limits_.MaxPageBytes};
    auto job = JobFor(url, started, limits_.PageTimeoutSeconds);
    job->Ended = [started, ended = std::move(ended)](const Outcome &outcome) {
        TEnd end{.Ok = outcome.Complete() && !started->Cancel->load(),
                 .Status = static_cast<int>(outcome.Status),
                 .Error = outcome.Code != CURLE_OK ? outcome.Error : QStringLiteral("HTTP/1.1 %1").arg(outcome.Status),
                 .Page = {},
                 .Setup = outcome.Setup};
        if (end.Ok)
            end.Page = QString::fromUtf8(started->Bytes.data(), static_cast<qsizetype>(started->Bytes.size()));
        ended(std::move(end));
    };
    Submit(std::move(job));
}

void THttpClient::StartDownload(const QString &url, const QString &fileName, TCancelFlag cancel, TEnded ended,
                                int64_t maxBytes, BodyTap tap, TDurability durability)
{
    if (!IsWebAddress(url)) {
        ended(Failed(QStringLiteral("Not a web address: %1").arg(url)));
        return;
    }
    auto started = std::make_shared<TStarted>();
    started->Cancel = std::move(cancel);
    started->File = std::make_unique<TFileReplacement>(fileName, durability);
    if (const TReplaceOutcome opened = started->File->Open(); !opened.Replaced()) {
        ended(Failed(opened.Error));
        return;
    }
    QIODevice *file = &started->File->Device();
    started->Body = {.Write = [file, tap = std::move(tap)](const char *data, size_t size) {
                         if (tap)
                             tap(data, size);
                         return file->write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
                     },
                     .MaxBytes = maxBytes > 0 ? maxBytes : limits_.MaxDownloadBytes};
    auto job = JobFor(url, started, limits_.DownloadTimeoutSeconds);
    job->Ended = [started, ended = std::move(ended)](const Outcome &outcome) {
        const TReplaceOutcome written = started->File->Commit(outcome.Complete() && !started->Cancel->load());
        TEnd end{.Ok = written.Replaced(),
                 .Status = static_cast<int>(outcome.Status),
                 .Error = outcome.Complete() ? written.Error : outcome.Error,
                 .Page = {},
                 .Setup = outcome.Setup};
        started->File.reset(); // an uncommitted file is gone before the caller goes on
        ended(std::move(end));
    };
    Submit(std::move(job));
}

} // namespace plat
