#include "viewer/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "viewer/PngDecoder.h"
#include "viewer/StreamingDecoder.h"

namespace glim {

namespace {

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

// The formats besides PNG that are shown, as Qt's reader names them from the
// content: those screenshots and web pictures come in, which Windows shows too.
// Icons are not among them because their PNG frames go to libpng, which takes and
// zeroes whatever length a chunk claims (hundreds of megabytes for a tiny file);
// MNG, SVG, Targa and the X and netpbm formats Windows does not show at all (and
// libmng leaks memory on damaged files).
bool ShownByQt(const QByteArray &format)
{
    static const QByteArrayList kFormats = {"bmp", "gif", "jpeg", "tiff", "webp"};
    return kFormats.contains(format);
}

TLoadResult DecodeWithQt(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecodeLimitMB);
    if (!ShownByQt(reader.format()))
        return Without(TLoadOutcome::Invalid);
    QImage picture = reader.read();
    return picture.isNull() ? Without(TLoadOutcome::Invalid) : Shown(std::move(picture));
}

// A PNG is libspng's alone: one it refuses must not reach libpng through Qt's reader.
TLoadResult DecodeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Without(TLoadOutcome::Invalid);
    const QByteArray start = file.peek(8);
    if (!HasPngSignature(start.constData(), size_t(start.size())))
        return DecodeWithQt(fileName);
    if (file.size() > (int64_t(kDecodeLimitMB) << 20))
        return Without(TLoadOutcome::Invalid);
    QImage picture = DecodePng(file.readAll(), kDecodeLimitMB);
    return picture.isNull() ? Without(TLoadOutcome::Invalid) : Shown(std::move(picture));
}

} // namespace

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
    return DecodeFile(fileName); // what the decoder did not take: the file left behind decides
}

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

TImageLoader::TImageLoader(QString tempstore, Completion complete)
    : tempstore_(std::move(tempstore)), complete_(std::move(complete)), worker_([this] { Work(); })
{
}

TImageLoader::~TImageLoader()
{
    CancelAndWait();
    {
        const std::lock_guard<std::mutex> lock(lock_);
        ending_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void TImageLoader::Start(TLoadRequest request)
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        next_ = std::move(request);
        if (state_ != TState::Idle)
            withdrawn_ = true;
    }
    changed_.notify_all();
    handOver_.Wake();
}

void TImageLoader::CancelAndWait()
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        next_.reset();
        if (state_ != TState::Idle)
            withdrawn_ = true;
    }
    handOver_.Wake();
    if (handOver_.Running())
        return;
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [this] { return state_ == TState::Idle; });
}

bool TImageLoader::TakeNext(TLoadRequest &request)
{
    std::unique_lock<std::mutex> lock(lock_);
    state_ = TState::Idle;
    changed_.notify_all();
    changed_.wait(lock, [this] { return next_.has_value() || ending_; });
    if (ending_)
        return false;
    request = std::move(*next_);
    next_.reset();
    withdrawn_ = false;
    state_ = TState::Loading;
    return true;
}

void TImageLoader::Work()
{
    TLoadRequest request;
    while (TakeNext(request)) {
        TLoadResult result = request.Http ? RunLoadTask(request.Record, tempstore_, *request.Http, &withdrawn_)
                                          : Without(TLoadOutcome::Missing);
        request.Http.reset();
        if (result.Outcome == TLoadOutcome::Shown && !withdrawn_)
            result.Scaled = ScaleForArea(result.Picture, request.Area);
        HandOver(request.Record, result);
    }
}

// The completion runs on the owner's thread while the worker waits; a load withdrawn
// before its completion began is dropped.
void TImageLoader::HandOver(const TLoadRecord &record, TLoadResult &result)
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        if (withdrawn_)
            return;
        state_ = TState::HandingOver;
    }
    handOver_.Call([&] { complete_(record, result); }, withdrawn_);
}

} // namespace glim
