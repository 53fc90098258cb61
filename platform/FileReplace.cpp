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

} // namespace

TFileReplacement::TFileReplacement(QString fileName, TDurability durability) : fileName_(std::move(fileName))
{
    if (durability == TDurability::Flushed)
        saved_ = std::make_unique<QSaveFile>(fileName_);
    else
        temporary_ = std::make_unique<QTemporaryFile>(fileName_ + QStringLiteral(".XXXXXX"));
}

TFileReplacement::~TFileReplacement()
{
    if (saved_ && saved_->isOpen())
        saved_->cancelWriting(); // never committed: the old file stays
}

TReplaceOutcome TFileReplacement::Open()
{
    const bool opened = saved_ ? saved_->open(QIODevice::WriteOnly) : temporary_->open();
    if (!opened)
        return Failure(fileName_, Device().errorString());
    return {};
}

QFileDevice &TFileReplacement::Device() const
{
    return saved_ ? static_cast<QFileDevice &>(*saved_) : static_cast<QFileDevice &>(*temporary_);
}

// QSaveFile::commit() alone is not trusted: when the last buffered write fails at
// the closing flush (a full disk) it still links the short file in under the name
// and returns true. So every byte is pushed out and synced, and checked, before the
// commit, and the commit's error state is checked besides its result.
TReplaceOutcome TFileReplacement::Commit(bool written)
{
    QFileDevice &file = Device();
    if (!written || file.error() != QFileDevice::NoError)
        return Abandon(WriteFailure(file));
    if (!file.flush())
        return Abandon(file.errorString());
    if (saved_) {
        if (::fsync(saved_->handle()) != 0)
            return Abandon(SystemError());
        if (!saved_->commit() || saved_->error() != QFileDevice::NoError)
            return Failure(fileName_, saved_->errorString());
        return {};
    }
    // rename(2) replaces an existing file in one step (QFile::rename would refuse).
    if (::rename(QFile::encodeName(temporary_->fileName()).constData(), QFile::encodeName(fileName_).constData()) != 0)
        return Failure(fileName_, SystemError());
    temporary_->setAutoRemove(false);
    return {};
}

// Drops the unfinished file; the old one was never touched.
TReplaceOutcome TFileReplacement::Abandon(const QString &reason)
{
    if (saved_)
        saved_->cancelWriting();
    return Failure(fileName_, reason); // a temporary file goes with its object
}

TReplaceOutcome ReplaceFile(const QString &fileName, const TContentWriter &write, TDurability durability)
{
    TFileReplacement replacement(fileName, durability);
    if (TReplaceOutcome opened = replacement.Open(); !opened.Replaced())
        return opened;
    return replacement.Commit(write(replacement.Device()));
}

TReplaceOutcome ReplaceFile(const QString &fileName, const QByteArray &bytes, TDurability durability)
{
    return ReplaceFile(
        fileName, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, durability);
}

} // namespace plat
