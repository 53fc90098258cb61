// The check and decode of a downloaded picture, with the decoder's allocation
// limit: any file gives one of the outcomes, and only a decoded picture is shown.
// A PNG fed piece by piece to the streaming decoder gives the whole buffer's picture.
#include <QCoreApplication>
#include <QFile>
#include <QByteArray>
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
void CheckStreamedDecode(const QByteArray &bytes)
{
    if (!glim::HasPngSignature(bytes.constData(), size_t(bytes.size())))
        return;
    glim::TStreamingDecoder decoder(glim::kDecodeLimitMB);
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype piece = std::min<qsizetype>(bytes.size() - at, 1 + uint8_t(bytes[at]) % 97);
        decoder.Feed(bytes.constData() + at, size_t(piece));
        at += piece;
    }
    const glim::TStreamingDecoder::TResult streamed = decoder.Finish(true);
    const QImage whole = glim::DecodePng(bytes, glim::kDecodeLimitMB);
    if ((streamed.State == glim::TStreamingDecoder::TState::Decoded) == whole.isNull() || streamed.Picture != whole)
        abort();
}

uint32_t Crc32(const char *bytes, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// The bytes with every whole chunk's CRC made right, so that changes inside chunks
// reach the pixel data instead of stopping at the CRC check.
QByteArray WithRightCrcs(QByteArray bytes)
{
    for (qsizetype at = 8; at + 12 <= bytes.size();) {
        const auto *header = reinterpret_cast<const uint8_t *>(bytes.constData() + at);
        const uint32_t length =
            uint32_t(header[0]) << 24 | uint32_t(header[1]) << 16 | uint32_t(header[2]) << 8 | header[3];
        if (length > uint64_t(bytes.size() - at - 12))
            break;
        const uint32_t crc = Crc32(bytes.constData() + at + 4, 4 + length);
        const qsizetype end = at + 8 + qsizetype(length);
        for (int i = 0; i < 4; ++i)
            bytes[end + i] = char(crc >> (24 - 8 * i));
        at = end + 4;
    }
    return bytes;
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
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    CheckStreamedDecode(bytes);
    CheckStreamedDecode(WithRightCrcs(bytes));
    return 0;
}
