#pragma once
// The background load of one picture: download into the temporary file, the
// 503-byte check, the decode and the scaling for the draw area, on a worker thread;
// the outcome is handed to the user-interface thread, and the worker waits until
// the completion step there has run (plat::THandOver).
//
// Policy for a load requested while one runs: loads never overlap. The newest
// request replaces any request still waiting and withdraws the running load: its
// transfer ends, and its outcome is dropped without touching the window unless its
// completion has begun. The worker then runs the newest request. So the user always
// ends up seeing the picture asked for last, and a temporary file is never written
// by two loads.
#include <QImage>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/HandOver.h"
#include "platform/HttpClient.h"
#include "viewer/PictureScaling.h"

namespace testsvc {
struct TLoaderProbe;
}

namespace glim {

class TStreamingDecoder;

enum class TLoadOutcome { Shown, Gone, Missing, Invalid };

struct TLoadResult {
    TLoadOutcome Outcome = TLoadOutcome::Invalid;
    QImage Picture; // for Shown
    TScaledPicture Scaled; // for Shown: the picture as the window draws it, when a draw area was given
};

// The load record: what one call of LoadImage asked for.
struct TLoadRecord {
    QString id;              // picture address
    bool gennewonerror = false;
    QString nam;             // the temporary file, set by the task
};

// A load as the window asks for it: the record, the client, and where the picture
// will be drawn, taken on the user-interface thread (no draw area: not scaled).
struct TLoadRequest {
    TLoadRecord Record;
    std::shared_ptr<plat::THttpClient> Http;
    TDrawArea Area;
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
// within the allocation limit: PNG by libspng alone, BMP, GIF, JPEG, TIFF and WebP
// by Qt's reader; any other format is invalid.
TLoadResult CheckDownload(const QString &fileName);
// The same check for a body the decoder saw while it arrived (complete: the
// transfer ended well): a picture it made is taken as it is.
TLoadResult CheckStreamedDownload(const QString &fileName, TStreamingDecoder &decoder, bool complete);
// The task body: fills record.nam and returns the outcome; never throws.
TLoadResult RunLoadTask(TLoadRecord &record, const QString &tempstore, plat::THttpClient &http,
                        const std::atomic<bool> *cancel);

// The loads of one window, one at a time, on a worker thread of their own. A load
// goes through these states, kept in one place:
//   Idle -> Loading (download, check, decode, scaling) -> HandingOver (its outcome
//   waits for the completion step, or the step runs) -> Idle, or Loading again for
//   the request that came meanwhile.
// A withdrawn load (replaced or cancelled) skips HandingOver, or leaves it without
// its completion when the step has not begun.
class TImageLoader {
public:
    using Completion = std::function<void(const TLoadRecord &record, TLoadResult &result)>;

    // complete runs on the thread that makes the loader (the user-interface thread).
    TImageLoader(QString tempstore, Completion complete);
    // Never from inside a completion.
    ~TImageLoader();
    TImageLoader(const TImageLoader &) = delete;
    TImageLoader &operator=(const TImageLoader &) = delete;

    // Queues a load (replacing any waiting one) and returns at once.
    void Start(TLoadRequest request);
    // Withdraws the running and waiting loads and waits until the worker is idle;
    // their outcomes are dropped, their temporary files no longer written. Called
    // from inside a completion (a close while the step's dialog is open), it returns
    // at once: the worker's only step left is then to go idle once the completion
    // returns. The loader stays usable afterwards.
    void CancelAndWait();

private:
    friend struct testsvc::TLoaderProbe; // tests/support: the state, read under the lock
    enum class TState { Idle, Loading, HandingOver };

    void Work();
    // Waits for a request; false when the loader ends.
    bool TakeNext(TLoadRequest &request);
    void HandOver(const TLoadRecord &record, TLoadResult &result);

    const QString tempstore_;
    const Completion complete_;
    plat::THandOver handOver_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    TState state_ = TState::Idle;
    std::optional<TLoadRequest> next_;
    bool ending_ = false;
    std::atomic<bool> withdrawn_{false}; // the running load is no longer wanted
    std::thread worker_;                 // last: starts once everything above is made
};

} // namespace glim
