#include "platform/FontAnswers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>

#include "platform/FileReplace.h"

namespace plat {

namespace {
constexpr qsizetype kMostAnswers = 1024;

// One answer per line: key, tab, answer. Keys with a tab or a line break are not kept.
bool Storable(const QString &text)
{
    return !text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QLatin1Char('\r'));
}
} // namespace

TFontAnswers &TFontAnswers::Shared()
{
    static TFontAnswers shared;
    return shared;
}

void TFontAnswers::KeepAcrossRuns()
{
    Shared().UseFile(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                     QStringLiteral("/font-answers"));
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Shared().Save(); });
}

QString TFontAnswers::FontSetFingerprint()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(qVersion());
    for (const QString &family : QFontDatabase::families())
        hash.addData(family.toUtf8().append('\n'));
    return QString::fromLatin1(hash.result().toHex());
}

void TFontAnswers::UseFile(const QString &path)
{
    const QString fingerprint = FontSetFingerprint();
    QFile file(path);
    QHash<QString, QString> read;
    if (file.open(QIODevice::ReadOnly) && QString::fromUtf8(file.readLine()).trimmed() == fingerprint) {
        while (!file.atEnd()) {
            QString line = QString::fromUtf8(file.readLine());
            if (line.endsWith(QLatin1Char('\n')))
                line.chop(1);
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            if (tab > 0)
                read.insert(line.left(tab), line.mid(tab + 1));
        }
    }
    const QMutexLocker locked(&lock_);
    path_ = path;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        answers_.insert(it.key(), it.value());
    changed_ = answers_.size() != read.size();
}

void TFontAnswers::Save()
{
    const QString fingerprint = FontSetFingerprint();
    const QMutexLocker locked(&lock_);
    if (path_.isEmpty() || !changed_)
        return;
    QDir().mkpath(QFileInfo(path_).path());
    QByteArray bytes = fingerprint.toUtf8() + '\n';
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
    return *it;
}

void TFontAnswers::Remember(const QString &key, const QString &answer)
{
    const QMutexLocker locked(&lock_);
    if (answers_.size() >= kMostAnswers)
        return; // only captions and symbols come here; a flood of texts is not kept
    answers_.insert(key, answer);
    changed_ = true;
}

} // namespace plat
