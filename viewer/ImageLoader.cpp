#include "viewer/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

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

// The formats besides PNG and icons that are shown, as Qt's reader names them from
// the content: those screenshots and web pictures come in, which Windows shows too.
// MNG, SVG, Targa and the X and netpbm formats Windows does not show at all (and
// libmng leaks memory on damaged files).
bool ShownByQt(const QByteArray &format)
{
    static const QByteArrayList kFormats = {"bmp", "gif", "jpeg", "tiff", "webp"};
    return kFormats.contains(format);
}

TLoadResult ShownOrInvalid(QImage picture)
{
    return picture.isNull() ? Without(TLoadOutcome::Invalid) : Shown(std::move(picture));
}

// Where one frame of an icon lies in its file.
struct TIconFrame {
    int Index = 0;
    qint64 Offset = 0;
    qint64 Size = 0;
};

constexpr qint64 kIconHeaderSize = 6;
constexpr qint64 kIconEntrySize = 16;

// How much a viewer wants a frame of the icon directory: its area (a side of 0
// stands for 256), then its colour depth.
qint64 IconFrameRank(const char *entry)
{
    const auto side = [](char byte) { return qint64(uint8_t(byte) == 0 ? 256 : uint8_t(byte)); };
    return ((side(entry[0]) * side(entry[1])) << 16) | qFromLittleEndian<quint16>(entry + 6);
}

// The icon's directory, one entry of kIconEntrySize bytes a frame; empty when the
// file is no icon (a cursor among them) or ends within the directory.
QByteArray IconDirectory(QFile &file)
{
    const QByteArray header = file.read(kIconHeaderSize);
    if (header.size() != kIconHeaderSize || qFromLittleEndian<quint16>(header.constData()) != 0 ||
        qFromLittleEndian<quint16>(header.constData() + 2) != 1)
        return QByteArray();
    const qint64 size = qFromLittleEndian<quint16>(header.constData() + 4) * kIconEntrySize;
    QByteArray directory = file.read(size);
    return directory.size() == size ? directory : QByteArray();
}

// The frame of the icon a desktop viewer shows: the largest (of equally large ones
// the deepest, then the first), as GNOME's image viewer (gdk-pixbuf) does: the
// picture is scaled to the window, and the first frame is often the 16-pixel one
// (ImageMagick writes the frames in the order given). Nothing when the file is no
// icon or the frame lies beyond the file's end.
std::optional<TIconFrame> LargestIconFrame(QFile &file)
{
    const QByteArray directory = IconDirectory(file);
    const auto entry = [&directory](int index) { return directory.constData() + index * kIconEntrySize; };
    const int count = int(directory.size() / kIconEntrySize);
    if (count == 0)
        return std::nullopt;
    int best = 0;
    for (int index = 1; index < count; ++index)
        if (IconFrameRank(entry(index)) > IconFrameRank(entry(best)))
            best = index;
    const TIconFrame frame{best, qFromLittleEndian<quint32>(entry(best) + 12),
                           qFromLittleEndian<quint32>(entry(best) + 8)};
    if (frame.Offset + frame.Size > file.size())
        return std::nullopt;
    return frame;
}

// An icon's frame: a PNG frame by libspng within the limit (Qt's reader would hand
// it to libpng, which takes and zeroes whatever length a chunk claims), a BMP frame
// by Qt's reader, as Qt itself tells them apart: by the PNG signature at the start.
TLoadResult DecodeIcon(QImageReader &reader, const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Without(TLoadOutcome::Invalid);
    const std::optional<TIconFrame> frame = LargestIconFrame(file);
    if (!frame || !file.seek(frame->Offset))
        return Without(TLoadOutcome::Invalid);
    const QByteArray start = file.peek(8);
    if (!HasPngSignature(start.constData(), size_t(start.size())))
        return reader.jumpToImage(frame->Index) ? ShownOrInvalid(reader.read()) : Without(TLoadOutcome::Invalid);
    if (frame->Size > (qint64(kDecodeLimitMB) << 20))
        return Without(TLoadOutcome::Invalid);
    return ShownOrInvalid(DecodePng(file.read(frame->Size), kDecodeLimitMB));
}

TLoadResult DecodeWithQt(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kDecodeLimitMB);
    if (reader.format() == "ico")
        return DecodeIcon(reader, fileName);
    if (!ShownByQt(reader.format()))
        return Without(TLoadOutcome::Invalid);
    return ShownOrInvalid(reader.read());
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
    return ShownOrInvalid(DecodePng(file.readAll(), kDecodeLimitMB));
}

} // namespace

TLoadResult CheckStreamedDownload(const QString &fileName, TStreamingDecoder::TResult decoded)
{
    const int64_t size = FileSize(fileName);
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

QString TemporaryPicture(const QString &address, const QString &tempstore)
{
    const QString extension = PictureExtension(address);
    return extension.isEmpty() || tempstore.isEmpty() ? QString() : tempstore + extension;
}

namespace {

// Names the load's temporary file and clears it; the outcome when the load cannot
// go on (no file to name, or one that cannot be cleared).
std::optional<TLoadResult> PrepareTemporaryFile(TLoadRecord &record, const QString &tempstore)
{
    record.nam = TemporaryPicture(record.id, tempstore);
    if (record.nam.isEmpty())
        return Without(TLoadOutcome::Missing);
    // A file of an earlier load that cannot be deleted (a read-only disk) must not
    // pass for this load's picture.
    if (QFileInfo::exists(record.nam) && !QFile::remove(record.nam))
        return Without(TLoadOutcome::Invalid);
    return std::nullopt;
}

constexpr int64_t kDownloadLimitBytes = int64_t(kDecodeLimitMB) << 20;

} // namespace

TLoadResult RunLoadTask(TLoadRecord &record, const QString &tempstore, plat::THttpClient &http)
{
    try {
        if (std::optional<TLoadResult> early = PrepareTemporaryFile(record, tempstore))
            return std::move(*early);
        TStreamingDecoder decoder(kDecodeLimitMB);
        const bool complete = http.DownloadToFile(
            record.id, record.nam, nullptr, kDownloadLimitBytes,
            [&decoder](const char *data, size_t size) { decoder.Feed(data, size); }, plat::TDurability::Cache);
        return CheckStreamedDownload(record.nam, decoder.Finish(complete));
    } catch (const std::exception &) {
        return Without(TLoadOutcome::Invalid); // a client that cannot transfer: no picture
    }
}

// One load: its request, the cancel flag its transfer watches and its decoder, which
// the network thread feeds and the worker reads. The rest is the window thread's.
struct TImageLoader::TLoad {
    TLoadRequest Request; // without its client: other threads hold the load, never the client
    plat::TCancelFlag Cancel = plat::NewCancelFlag();
    TStreamingDecoder Decoder{kDecodeLimitMB};
    bool Withdrawn = false;
    bool TransferDone = false; // its end reached the window's thread
    bool Arrived = false;      // its outcome did
    TLoadResult Result;
    // The network thread's end of the transfer, for CancelAndWait.
    std::mutex Lock;
    std::condition_variable Ended;
    bool TransferEnded = false;

    void EndTransfer()
    {
        const std::lock_guard<std::mutex> lock(Lock);
        TransferEnded = true;
        Ended.notify_all();
    }
};

TImageLoader::TImageLoader(QString tempstore, plat::TWorker &worker, plat::TBusyState &busy, Completion complete)
    : tempstore_(std::move(tempstore)), worker_(worker), busy_(busy), complete_(std::move(complete))
{
}

TImageLoader::~TImageLoader()
{
    CancelAndWait();
}

void TImageLoader::Start(TLoadRequest request)
{
    if (!running_) {
        Begin(std::move(request));
        return;
    }
    next_ = std::move(request);
    Withdraw();
    if (running_->TransferDone)
        StartNext();
}

void TImageLoader::CancelAndWait()
{
    next_.reset();
    if (!running_)
        return;
    Withdraw();
    {
        std::unique_lock<std::mutex> lock(running_->Lock);
        running_->Ended.wait(lock, [this] { return running_->TransferEnded; });
    }
    running_.reset();
    client_.reset();
}

void TImageLoader::Withdraw()
{
    running_->Withdrawn = true;
    *running_->Cancel = true;
    if (client_)
        client_->Wake();
}

void TImageLoader::StartNext()
{
    running_.reset();
    client_.reset();
    if (next_)
        Begin(*std::exchange(next_, std::nullopt));
}

// The transfer on the network thread; the decode, the check and the scaling as one
// job of the worker, which decodes the bytes as they arrive.
void TImageLoader::Begin(TLoadRequest request)
{
    auto load = std::make_shared<TLoad>();
    const std::shared_ptr<plat::THttpClient> http = std::exchange(request.Http, nullptr);
    load->Request = std::move(request);
    running_ = load;
    client_ = http;
    const std::weak_ptr<const int> alive = alive_;
    TLoadRecord &record = load->Request.Record;
    std::optional<TLoadResult> early = http ? PrepareTemporaryFile(record, tempstore_) : Without(TLoadOutcome::Missing);
    if (early) {
        load->EndTransfer();
        plat::PostToMainThread([this, alive, load, result = std::move(*early)]() mutable {
            if (!alive.expired()) {
                TransferEnded(load);
                Arrived(load, std::move(result));
            }
        });
        return;
    }
    http->StartDownload(
        record.id, record.nam, load->Cancel,
        [this, alive, load](const plat::THttpClient::TEnd &end) {
            load->Decoder.End(end.Ok);
            load->EndTransfer();
            plat::PostToMainThread([this, alive, load] {
                if (!alive.expired())
                    TransferEnded(load);
            });
        },
        kDownloadLimitBytes, [load](const char *data, size_t size) { load->Decoder.Feed(data, size); },
        plat::TDurability::Cache);
    worker_.Queue([this, alive, load, nam = record.nam, area = load->Request.Area] {
        TLoadResult result = CheckStreamedDownload(nam, load->Decoder.Decode());
        if (result.Outcome == TLoadOutcome::Shown && !*load->Cancel)
            result.Scaled = ScaleForArea(result.Picture, area);
        plat::PostToMainThread([this, alive, load, result = std::move(result)]() mutable {
            if (!alive.expired())
                Arrived(load, std::move(result));
        });
    });
}

void TImageLoader::TransferEnded(const std::shared_ptr<TLoad> &load)
{
    load->TransferDone = true;
    if (load == running_ && load->Withdrawn)
        StartNext();
}

// The completion runs once the window is idle, unless the load is withdrawn first.
void TImageLoader::Arrived(const std::shared_ptr<TLoad> &load, TLoadResult result)
{
    if (load->Withdrawn)
        return;
    load->Result = std::move(result);
    load->Arrived = true;
    busy_.WhenIdle([this, alive = std::weak_ptr<const int>(alive_), load]() -> plat::TTask {
        if (alive.expired() || load->Withdrawn)
            return plat::Now([] {});
        if (running_ == load)
            running_.reset();
        return complete_(load->Request.Record, load->Result);
    });
}

TImageLoader::TState TImageLoader::State() const
{
    if (!running_)
        return TState::Idle;
    return running_->Arrived ? TState::HandingOver : TState::Loading;
}

} // namespace glim
