#include "viewer/ImageLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "viewer/PngDecoder.h"
#include "viewer/StreamingDecoder.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace glim {

namespace {

// Qt's thread pool and its blocking queued call pass work between the threads with
// locks the thread sanitizer cannot see (Qt is not built with it). These mark the
// same hand-overs for it, so it still reports real races in the loader.
void HandOverRelease([[maybe_unused]] const void *token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void *>(token));
#endif
}

void HandOverAcquire([[maybe_unused]] const void *token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void *>(token));
#endif
}

// The outcome's hand-over. Its token is no member: the owner's thread must reach it
// before it reads anything the worker wrote, the call's closure included.
char outcomeToken;

// Held last by the hand-over's closure, which the worker makes and the owner's thread
// runs. Put in place, it releases everything the worker wrote, the closure included;
// freed by whichever thread lets go of the closure last, it acquires what the other did.
struct OutcomeClosureGuard {
    OutcomeClosureGuard() = default;
    OutcomeClosureGuard(const OutcomeClosureGuard &) { HandOverRelease(&outcomeToken); }
    OutcomeClosureGuard(OutcomeClosureGuard &&) noexcept { HandOverRelease(&outcomeToken); }
    OutcomeClosureGuard &operator=(const OutcomeClosureGuard &) = delete;
    ~OutcomeClosureGuard() { HandOverAcquire(&outcomeToken); }
};

bool LettersAndDigits(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return false;
    return true;
}

// An outcome without a picture.
TLoadResult Without(TLoadOutcome outcome)
{
    TLoadResult result;
    result.Outcome = outcome;
    return result;
}

} // namespace

QString PictureExtension(const QString &id)
{
    const qsizetype stop = id.lastIndexOf(u'.');
    const QString extension = stop < 0 ? id.left(4) : id.mid(stop + 1, 4);
    if (extension.isEmpty() || !LettersAndDigits(extension))
        return QString();
    // Windows file names ignore case, so "a.PNG" and "a.png" share temp.png there and
    // the close deletes it; lower case keeps that here.
    return extension.toLower();
}

std::optional<QString> SavedPictureSuffix(const QString &address)
{
    const qsizetype stop = address.lastIndexOf(u'.');
    if (stop < 0)
        return QString();
    const QString characters = address.mid(stop + 1, 3);
    if (!LettersAndDigits(characters))
        return std::nullopt;
    return u'.' + characters;
}

int64_t FileSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && info.isFile() ? info.size() : -1;
}

namespace {

TLoadResult Shown(QImage picture)
{
    TLoadResult result = Without(TLoadOutcome::Shown);
    result.Picture = std::move(picture);
    return result;
}

// Qt's reader: every format besides PNG, and any PNG libspng refuses, so nothing
// Qt's reader can show is ever taken as invalid.
TLoadResult DecodeWithQt(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecodeLimitMB);
    TLoadResult result;
    result.Picture = reader.read();
    result.Outcome = result.Picture.isNull() ? TLoadOutcome::Invalid : TLoadOutcome::Shown;
    return result;
}

TLoadResult DecodeFile(const QString &fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && file.size() <= (int64_t(kDecodeLimitMB) << 20)) {
        const QByteArray start = file.peek(8);
        if (HasPngSignature(start.constData(), size_t(start.size()))) {
            QImage picture = DecodePng(file.readAll(), kDecodeLimitMB);
            if (!picture.isNull())
                return Shown(std::move(picture));
        }
    }
    return DecodeWithQt(fileName);
}

// The rules of CheckDownload, for a body the decoder saw while it arrived.
TLoadResult CheckStreamedDownload(const QString &fileName, TStreamingDecoder &decoder, bool complete)
{
    const int64_t size = FileSize(fileName);
    TStreamingDecoder::TResult decoded = decoder.Finish(complete && size >= 0 && size != kGoneFileSize);
    if (size == kGoneFileSize)
        return Without(TLoadOutcome::Gone);
    if (size < 0)
        return Without(TLoadOutcome::Missing);
    if (decoded.State == TStreamingDecoder::TState::Decoded)
        return Shown(std::move(decoded.Picture));
    return DecodeWithQt(fileName);
}

} // namespace

TLoadResult CheckDownload(const QString &fileName)
{
    const int64_t size = FileSize(fileName);
    if (size == kGoneFileSize)
        return Without(TLoadOutcome::Gone);
    if (size < 0)
        return Without(TLoadOutcome::Missing);
    return DecodeFile(fileName);
}

TLoadResult RunLoadTask(TLoadRecord &record, const QString &tempstore, plat::THttpClient &http,
                        const std::atomic<bool> *cancel)
{
    try {
        const QString extension = PictureExtension(record.id);
        if (extension.isEmpty() || tempstore.isEmpty())
            return Without(TLoadOutcome::Missing);
        record.nam = tempstore + extension;
        // A file of an earlier load that cannot be deleted (a read-only disk) must not
        // pass for this load's picture.
        if (QFileInfo::exists(record.nam) && !QFile::remove(record.nam))
            return Without(TLoadOutcome::Invalid);
        // What counts is the file left behind. A file too big to decode is not kept.
        // The decoder sees the bytes as they arrive, so the picture is mostly
        // decoded when the transfer ends; the outcome is decided then, as before.
        TStreamingDecoder decoder(kDecodeLimitMB);
        const bool complete = http.DownloadToFile(
            record.id, record.nam, cancel, int64_t(kDecodeLimitMB) << 20,
            [&decoder](const char *data, size_t size) { decoder.Feed(data, size); },
            plat::THttpClient::TDurability::Cache);
        return CheckStreamedDownload(record.nam, decoder, complete);
    } catch (...) {
        return Without(TLoadOutcome::Invalid);
    }
}

TImageLoader::TImageLoader(QString tempstore, Completion complete, QObject *parent)
    : QObject(parent), tempstore_(std::move(tempstore)), complete_(std::move(complete))
{
    pool_.setMaxThreadCount(1);
}

TImageLoader::~TImageLoader()
{
    CancelAndWait();
}

void TImageLoader::Start(const QString &id, bool gennewonerror, std::shared_ptr<plat::THttpClient> http)
{
    std::lock_guard<std::mutex> lock(lock_);
    Request request{TLoadRecord{id, gennewonerror, QString(), ++generation_}, std::move(http)};
    waiting_ = std::move(request);
    if (running_) {
        cancel_ = true; // the worker picks the new request up next
        return;
    }
    running_ = true;
    HandOverRelease(this);
    pool_.start([this] { Work(); });
}

void TImageLoader::Work()
{
    HandOverAcquire(this);
    for (;;) {
        Request request;
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (!waiting_) {
                running_ = false;
                HandOverRelease(&pool_); // to the owner's wait for the pool
                return;
            }
            request = std::move(*waiting_);
            waiting_.reset();
            cancel_ = false;
        }
        TLoadResult result = request.http ? RunLoadTask(request.record, tempstore_, *request.http, &cancel_)
                                          : Without(TLoadOutcome::Missing);
        request.http.reset();
        if (!Current(request.record.generation))
            continue;
        if (result.Outcome == TLoadOutcome::Shown && prepare_)
            prepare_(result);
        HandOver(request.record, result);
    }
}

// Runs the completion on the loader's thread and waits for it. CancelAndWait
// delivers this call itself while it waits, so it cannot deadlock.
void TImageLoader::HandOver(const TLoadRecord &record, TLoadResult &result)
{
    handingOver_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, &record, &result, guard = OutcomeClosureGuard()] {
            HandOverAcquire(&outcomeToken);
            // Dropped when replaced or cancelled while waiting.
            if (Current(record.generation)) {
                ++completed_;
                ++completing_;
                complete_(record, result);
                --completing_;
            }
            HandOverRelease(&outcomeToken);
        },
        Qt::BlockingQueuedConnection);
    HandOverAcquire(&outcomeToken);
    handingOver_ = false;
}

void TImageLoader::CancelAndWait()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        waiting_.reset();
        ++generation_;
        cancel_ = true;
    }
    // Called from inside a completion (a close while its dialog is open), the worker
    // waits for that very completion: it ends on its own once the completion returns.
    if (completing_ > 0)
        return;
    while (!pool_.waitForDone(5))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    HandOverAcquire(&pool_);
}

bool TImageLoader::Busy() const
{
    std::lock_guard<std::mutex> lock(lock_);
    return running_;
}

} // namespace glim
