// The check and decode of a downloaded picture, with the decoder's allocation
// limit: any file gives one of the outcomes, and only a decoded picture is shown.
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "viewer/ImageLoader.h"

namespace {

const QString &FileName()
{
    // In memory where there is a tmpfs: every write syncs the file.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/glimmora-fuzz-XXXXXX")
                                                                         : QDir::tempPath() + "/glimmora-fuzz-XXXXXX");
    static const QString name = dir.filePath(QStringLiteral("temp.png"));
    return name;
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
    return 0;
}
