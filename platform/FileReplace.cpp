#include "platform/FileReplace.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace plat {

namespace {

TReplaceOutcome Failure(const QString &fileName, const QString &reason)
{
    return {QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, reason)};
}

// The device's own error, or the writer's refusal when the device has none.
QString WriteFailure(const QFileDevice &file)
{
    return file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("Writing was stopped.");
}

QString SystemError()
{
    return qt_error_string(errno);
}

// Drops the unfinished file; the old one was never touched.
TReplaceOutcome Abandon(QSaveFile &file, const QString &reason)
{
    file.cancelWriting();
    return Failure(file.fileName(), reason);
}

// QSaveFile::commit() alone is not trusted: when the last buffered write fails at
// the closing flush (a full disk) it still links the short file in under the name
// and returns true. So every byte is pushed out and synced, and checked, before the
// commit, and the commit's error state is checked besides its result.
TReplaceOutcome ReplaceFlushed(const QString &fileName, const TContentWriter &write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(fileName, file.errorString());
    if (!write(file) || file.error() != QFileDevice::NoError)
        return Abandon(file, WriteFailure(file));
    if (!file.flush())
        return Abandon(file, file.errorString());
    if (::fsync(file.handle()) != 0)
        return Abandon(file, SystemError());
    if (!file.commit() || file.error() != QFileDevice::NoError)
        return Failure(fileName, file.errorString());
    return {};
}

TReplaceOutcome ReplaceCache(const QString &fileName, const TContentWriter &write)
{
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return Failure(fileName, file.errorString());
    if (!write(file) || file.error() != QFileDevice::NoError)
        return Failure(fileName, WriteFailure(file)); // the temporary file goes with file
    if (!file.flush())
        return Failure(fileName, file.errorString());
    // rename(2) replaces an existing file in one step (QFile::rename would refuse).
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        return Failure(fileName, SystemError());
    file.setAutoRemove(false);
    return {};
}

} // namespace

TReplaceOutcome ReplaceFile(const QString &fileName, const TContentWriter &write, TDurability durability)
{
    return durability == TDurability::Flushed ? ReplaceFlushed(fileName, write) : ReplaceCache(fileName, write);
}

TReplaceOutcome ReplaceFile(const QString &fileName, const QByteArray &bytes, TDurability durability)
{
    return ReplaceFile(
        fileName, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, durability);
}

} // namespace plat
