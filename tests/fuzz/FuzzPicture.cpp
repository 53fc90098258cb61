// The check and decode of a downloaded picture, with the decoder's allocation
// limit: any file gives one of the outcomes, and only a decoded picture is shown.
// A PNG fed piece by piece to the streaming decoder gives the whole buffer's picture.
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "viewer/ImageLoader.h"
#include "viewer/PngDecoder.h"
#include "viewer/StreamingDecoder.h"

namespace {

const QString &FileName()
{
    // In memory where there is a tmpfs: every write syncs the file.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/glimmora-fuzz-XXXXXX")
                                                                         : QDir::tempPath() + "/glimmora-fuzz-XXXXXX");
    static const QString name = dir.filePath(QStringLiteral("temp.png"));
    return name;
}

// The same bytes fed to the streaming decoder in pieces whose sizes the bytes
// themselves choose: it must agree with the decode of the whole buffer.
void CheckStreamedDecode(const uint8_t *data, size_t size)
{
    if (!glim::HasPngSignature(reinterpret_cast<const char *>(data), size))
        return;
    glim::TStreamingDecoder decoder(glim::kDecodeLimitMB);
    for (size_t at = 0; at < size;) {
        const size_t piece = std::min<size_t>(size - at, 1 + data[at] % 97);
        decoder.Feed(reinterpret_cast<const char *>(data) + at, piece);
        at += piece;
    }
    const glim::TStreamingDecoder::TResult streamed = decoder.Finish(true);
    const QImage whole = glim::DecodePng(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                                         glim::kDecodeLimitMB);
    if ((streamed.State == glim::TStreamingDecoder::TState::Decoded) == whole.isNull() || streamed.Picture != whole)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv); // picture format plugins
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(FileName());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        abort();
    file.close();
    const glim::TLoadResult result = glim::CheckDownload(FileName());
    if ((result.Outcome == glim::TLoadOutcome::Shown) == result.Picture.isNull())
        abort();
    CheckStreamedDecode(data, size);
    return 0;
}
