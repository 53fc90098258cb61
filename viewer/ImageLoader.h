#pragma once
// The background load of one picture: the download on the network thread, whose
// bytes the streaming decoder takes as they arrive; the decode, the 503-byte check
// and the scaling for the draw area as one job of the picture worker; the outcome
// handed back to the window's thread, where the completion runs as an action once
// the window is idle (plat::TBusyState::WhenIdle). Nothing here waits for the user-
// interface thread, and nothing there waits for a load.
//
// Policy for a load requested while one runs: loads never overlap. The newest
// request replaces any request still waiting and withdraws the running load: its
// transfer is cancelled, and its outcome is dropped without touching the window
// unless its completion has begun. The newest request starts once the withdrawn
// transfer has ended, so the user always ends up seeing the picture asked for last,
// and a temporary file is never written by two loads.
#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/BusyState.h"
#include "platform/HttpClient.h"
#include "platform/Worker.h"
#include "viewer/PictureScaling.h"
#include "viewer/StreamingDecoder.h"

namespace testsvc {
struct TLoaderProbe;
}

namespace glim {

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
// by Qt's reader, an icon's largest frame by libspng (a PNG frame) or Qt's reader (a
// BMP frame); any other format is invalid.
TLoadResult CheckDownload(const QString &fileName);
// The same check for a body the decoder saw while it arrived: a picture it made of
// a whole body is taken as it is.
TLoadResult CheckStreamedDownload(const QString &fileName, TStreamingDecoder::TResult decoded);
// The temporary file of a load of address: tempstore with the address's extension;
// empty when the address has no usable extension or there is no data folder.
QString TemporaryPicture(const QString &address, const QString &tempstore);
// One load from start to end on the calling thread: fills record.nam and returns
// the outcome; never throws.
TLoadResult RunLoadTask(TLoadRecord &record, const QString &tempstore, plat::THttpClient &http);

// The loads of one window. A load goes through these states, kept in one place:
//   Idle -> Loading (download, decode, check, scaling) -> HandingOver (its outcome
//   waits for the window to be idle, or its completion runs) -> Idle, or Loading
//   again for the request that came meanwhile.
// A withdrawn load (replaced or cancelled) skips HandingOver, or leaves it without
// its completion when that has not begun. Used on the user-interface thread only.
class TImageLoader {
public:
    using Completion = std::function<plat::TTask(const TLoadRecord &record, TLoadResult &result)>;

    // The decode jobs go to worker; the completions run as actions of busy.
    TImageLoader(QString tempstore, plat::TWorker &worker, plat::TBusyState &busy, Completion complete);
    ~TImageLoader();
    TImageLoader(const TImageLoader &) = delete;
    TImageLoader &operator=(const TImageLoader &) = delete;

    // Starts a load, or queues it (replacing any waiting one) behind the withdrawn
    // running one, and returns at once.
    void Start(TLoadRequest request);
    // Withdraws the running and waiting loads: their outcomes are dropped, and once
    // this returns their transfers have ended, so their temporary files are no longer
    // written. The loader stays usable afterwards.
    void CancelAndWait();

private:
    friend struct testsvc::TLoaderProbe; // tests/support: the state
    enum class TState { Idle, Loading, HandingOver };
    struct TLoad;

    void Begin(TLoadRequest request);
    void TransferEnded(const std::shared_ptr<TLoad> &load);
    void Arrived(const std::shared_ptr<TLoad> &load, TLoadResult result);
    void Withdraw();
    void StartNext();
    TState State() const;

    const QString tempstore_;
    plat::TWorker &worker_;
    plat::TBusyState &busy_;
    const Completion complete_;
    std::shared_ptr<TLoad> running_; // the load whose transfer or outcome is still to come
    // The running load's client: held here, on this thread, so it never goes on the
    // network thread (the last holder of a client ends that thread).
    std::shared_ptr<plat::THttpClient> client_;
    std::optional<TLoadRequest> next_;
    // Calls posted from other threads find the loader only while this lives.
    const std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

} // namespace glim
