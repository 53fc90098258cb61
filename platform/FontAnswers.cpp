/*
 * Keeps a locked table of text answers by key, backed by a file whose first line is a fingerprint.
 * UseFile merges the file into the table, Find and Remember stamp the key they hit or store from a
 * running counter, and Save writes the table back when it changed. The stamps choose what to drop
 * once the table is full, and are not saved themselves. An atomic pointer names the installed
 * store.
 */
#include "platform/FontAnswers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <atomic>

#include "platform/FileReplace.h"
#include "platform/FontSetFingerprint.h"

namespace plat {

namespace {
std::atomic<TFontAnswers *> installed{nullptr};
std::atomic<uint64_t> lastId{0};

// One answer per line: key, tab, answer. Keys with a tab or a line break are not kept.
bool Storable(const QString &text)
{
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QLatin1Char('\r'));
}
} // namespace

void InstallFontAnswers(TFontAnswers *answers)
{
    installed = answers;
}

TFontAnswers *InstalledFontAnswers()
{
    return installed;
}

TFontAnswers::TFontAnswers() : id_(++lastId) {}

TFontAnswers::~TFontAnswers()
{
    // The exchange clears the pointer only while it still names this store, so one installed later
    // stays. A failed exchange writes into self, hence the local copy.
    TFontAnswers *self = this;
    installed.compare_exchange_strong(self, nullptr);
}

void TFontAnswers::KeepAcrossRuns(const QString &fingerprint)
{
    UseFile(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/font-answers"),
            fingerprint);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { Save(); });
    InstallFontAnswers(this);
}

void TFontAnswers::UseFile(const QString &path)
{
    UseFile(path, FontSetFingerprint());
}

void TFontAnswers::UseFile(const QString &path, const QString &fingerprint)
{
    QFile file(path);
    QHash<QString, QString> read;
    // On another fingerprint read stays empty, so none of the file's answers are taken.
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readLine()).trimmed() == fingerprint) {
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            // Skips a line without a tab (-1) or with an empty key (0).
            if (tab > 0)
                read.insert(line.left(tab), line.mid(tab + 1));
        }
    }
    const QMutexLocker locked(&lock_);
    path_ = path;
    fingerprint_ = fingerprint;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        answers_.insert(it.key(), it.value());
    // The sizes differ only if the table held keys the file lacks: 2 held and 3 read with 1 shared
    // give 4, so Save has work.
    changed_ = answers_.size() != read.size();
}

void TFontAnswers::Save()
{
    const QMutexLocker locked(&lock_);
    if (path_.isEmpty() || !changed_)
        return;
    QDir().mkpath(QFileInfo(path_).path());
    QByteArray bytes = fingerprint_.toUtf8() + '\n';
    for (auto it = answers_.cbegin(); it != answers_.cend(); ++it)
        if (Storable(it.key()) && Storable(it.value()))
            bytes += (it.key() + QLatin1Char('\t') + it.value() + QLatin1Char('\n')).toUtf8();
    // A cache: when it cannot be written nothing is lost, and it is tried again next time.
    if (ReplaceFile(path_, bytes).Replaced())
        changed_ = false;
}

std::optional<QString> TFontAnswers::Find(const QString &key) const
{
    const QMutexLocker locked(&lock_);
    const auto it = answers_.constFind(key);
    if (it == answers_.cend())
        return std::nullopt;
    MarkUsed(key);
    return *it;
}

void TFontAnswers::Remember(const QString &key, const QString &answer)
{
    const QMutexLocker locked(&lock_);
    // Replacing a known key does not grow the table, so nothing is evicted for it.
    if (!answers_.contains(key) && answers_.size() >= kCapacity)
        EvictLeastRecentlyUsed();
    answers_.insert(key, answer);
    MarkUsed(key);
    changed_ = true;
}

void TFontAnswers::MarkUsed(const QString &key) const
{
    // Callers already hold lock_, which is not recursive.
    lastUse_.insert(key, ++clock_);
}

// A linear search, but only once the store is full.
void TFontAnswers::EvictLeastRecentlyUsed()
{
    auto oldest = answers_.cbegin();
    uint64_t oldestUse = UINT64_MAX;
    for (auto it = answers_.cbegin(); it != answers_.cend(); ++it) {
        // Stamps start at 1, so keys loaded but not yet used count as 0 and go first: of uses 5, 0
        // and 3, the second is dropped.
        const uint64_t use = lastUse_.value(it.key(), 0);
        if (use < oldestUse) {
            oldest = it;
            oldestUse = use;
        }
    }
    lastUse_.remove(oldest.key());
    answers_.erase(oldest);
}

} // namespace plat
