#pragma once
// The background load of one picture: download into the temporary file, the
// 503-byte check and the decode, on a pool thread; the outcome is handed to the
// user-interface thread with a blocking call.
//
// Policy for a load requested while one runs: loads never overlap. The newest
// request replaces any request still waiting and cancels the running transfer;
// the worker then runs the newest request, and the outcome of a replaced load is
// dropped without touching the window. So the user always ends up seeing the
// picture asked for last, and a temporary file is never written by two loads.
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/HttpClient.h"
#include "viewer/PictureScaling.h"

namespace glim {

enum class TLoadOutcome { Shown, Gone, Missing, Invalid };

struct TLoadResult {
    TLoadOutcome Outcome = TLoadOutcome::Invalid;
    QImage Picture; // for Shown
    TScaledPicture Scaled; // for Shown: the picture as the window draws it, when prepared
};

// The load record: what one call of LoadImage asked for.
struct TLoadRecord {
    QString id;              // picture address
    bool gennewonerror = false;
    QString nam;             // the temporary file, set by the task
    uint64_t generation = 0; // order of the requests
};

// The service's notice that a picture is gone.
constexpr int64_t kGoneFileSize = 503;
// Largest decoded picture accepted, in megabytes.
constexpr int kDecodeLimitMB = 256;

// The address's extension: the characters after its last full stop, at most four
// (no full stop: its first four characters), in lower case. Empty when they are not
// all letters and digits, so no address can name a file outside the data folder.
QString PictureExtension(const QString &id);
// The suffix a saved picture gets: the address's last full stop and up to three
// characters after it, letter case kept (".png"; ".jpeg" gives ".jpe"); empty when
// the address has no full stop. Nothing when those characters are not all letters
// and digits, so an address can never steer a saved file into another folder.
std::optional<QString> SavedPictureSuffix(const QString &address);
// Size of the file in bytes, -1 when there is none.
int64_t FileSize(const QString &fileName);
// The check of a downloaded file: the 503-byte notice, no file, or the decode
// within the allocation limit.
TLoadResult CheckDownload(const QString &fileName);
// The task body: fills record.nam and returns the outcome; never throws.
TLoadResult RunLoadTask(TLoadRecord &record, const QString &tempstore, plat::THttpClient &http,
                        const std::atomic<bool> *cancel);

class TImageLoader : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const TLoadRecord &record, TLoadResult &result)>;
    // Runs on the worker for a picture about to be shown, before the hand-over, so
    // slow work on it (scaling) stays off the user-interface thread.
    using Preparation = std::function<void(TLoadResult &result)>;

    // complete runs on the thread that owns the loader (the user-interface thread).
    TImageLoader(QString tempstore, Completion complete, QObject *parent = nullptr);
    ~TImageLoader() override;

    // Set before the first Start.
    void SetPreparation(Preparation prepare) { prepare_ = std::move(prepare); }

    // Queues a load (replacing any waiting one) and returns at once.
    void Start(const QString &id, bool gennewonerror, std::shared_ptr<plat::THttpClient> http);
    // Cancels the running and waiting loads and waits for the worker; their
    // outcomes are dropped. The loader stays usable afterwards. Called while a
    // completion runs, it returns without waiting: the worker ends after it.
    void CancelAndWait();
    bool Busy() const;
    // Loads whose outcome reached the completion (for tests and benchmarks).
    int Completed() const { return completed_; }
    // True while the worker waits for the owner's thread to take an outcome (tests).
    bool HandingOver() const { return handingOver_; }

private:
    struct Request {
        TLoadRecord record;
        std::shared_ptr<plat::THttpClient> http;
    };
    void Work();
    void HandOver(const TLoadRecord &record, TLoadResult &result);
    bool Current(uint64_t generation) const { return generation == generation_.load(); }

    QString tempstore_;
    Completion complete_;
    Preparation prepare_;
    QThreadPool pool_;
    mutable std::mutex lock_;
    std::optional<Request> waiting_;
    bool running_ = false;
    std::atomic<uint64_t> generation_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<bool> handingOver_{false};
    int completed_ = 0;
    int completing_ = 0; // completions running (nested ones included), on the owner's thread
};

} // namespace glim
