#pragma once
// Replaces a file in one step: the new content is written under a temporary name
// beside it and takes the file's name only once every byte has reached the disk.
// Any failure (a full or read-only disk, a name that cannot be replaced, a writer
// that gives up) leaves the old file exactly as it was, leaves no temporary file
// behind and is reported, never passed off as success.
#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFileDevice;
class QSaveFile;
class QTemporaryFile;

#include <functional>
#include <memory>

namespace plat {

enum class TDurability {
    Flushed, // synced to the disk before it takes the name: files the user keeps
    Cache,   // not synced: a file the program can fetch again (the sync costs more than it saves)
};

struct [[nodiscard]] TReplaceOutcome {
    QString Error; // a readable sentence naming the file; empty when it was replaced
    bool Replaced() const { return Error.isEmpty(); }
};

// One replacement written over time (a download as its bytes arrive): Open, write
// into Device, then Commit; dropped uncommitted, it leaves the old file as it was.
// Used by one thread at a time.
class TFileReplacement {
public:
    TFileReplacement(QString fileName, TDurability durability);
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement &) = delete;
    TFileReplacement &operator=(const TFileReplacement &) = delete;

    TReplaceOutcome Open();
    QFileDevice &Device() const;
    // Gives the file its name when written is true and every byte reached the device.
    TReplaceOutcome Commit(bool written);

private:
    TReplaceOutcome Abandon(const QString &reason);

    QString fileName_;
    std::unique_ptr<QSaveFile> saved_;          // Flushed
    std::unique_ptr<QTemporaryFile> temporary_; // Cache
};

// Writes the new content into the device; false stops the replacement.
using TContentWriter = std::function<bool(QIODevice &device)>;

TReplaceOutcome ReplaceFile(const QString &fileName, const TContentWriter &write,
                            TDurability durability = TDurability::Flushed);
TReplaceOutcome ReplaceFile(const QString &fileName, const QByteArray &bytes,
                            TDurability durability = TDurability::Flushed);

} // namespace plat
