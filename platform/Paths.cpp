/*
 * Finds the per-user folders from the environment or below the home folder, and creates folder
 * paths with error messages that name the cause.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/Exceptions.h"

namespace plat {

namespace {
// An unset variable and an empty one both lead to the fallback; XDG_DATA_HOME=data is relative, so
// the result is .local/share below the home folder.
QString EnvOr(const char *name, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    // Relative values are invalid by the XDG rules and are ignored.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}
} // namespace

QString XdgDataHome() { return EnvOr("XDG_DATA_HOME", QStringLiteral(".local/share")); }

QString XdgConfigHome() { return EnvOr("XDG_CONFIG_HOME", QStringLiteral(".config")); }

QString XdgStateHome() { return EnvOr("XDG_STATE_HOME", QStringLiteral(".local/state")); }

QString DownloadsFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return dir.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : dir;
}

void ForceDirectories(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\": invalid path").arg(path));
    if (QFileInfo(path).isDir())
        return;
    // Climbs to the nearest existing ancestor, so the message can name a file in the way: for
    // /a/b/c with /a/b a file, it stops at /a/b. At the root a path equals its own parent, which
    // ends the loop.
    QFileInfo blocker(path);
    while (!blocker.exists() && blocker.absoluteFilePath() != blocker.absolutePath())
        blocker = QFileInfo(blocker.absolutePath());
    if (blocker.exists() && !blocker.isDir())
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\": \"%2\" is not a folder")
                              .arg(path, blocker.absoluteFilePath()));
    if (!QDir().mkpath(path))
        throw EInOutError(QStringLiteral("Cannot create folder \"%1\": permission denied or invalid path").arg(path));
}

} // namespace plat
