#pragma once
// The desktop side of a file-type registration: a shared-mime-info package that
// gives the extension its own type, a desktop entry for the application, the
// entry made the type's default, and the desktop's caches refreshed. Everything
// lives under one data folder (the user's XDG data home, or the system data
// folder), and unregistering removes exactly what registering wrote.
#include <QString>

namespace early {

struct DesktopFileType {
    QString Extension;   // without the dot
    QString Description;
    QString IconPath;
    QString ApplicationPath;
};

// Extensions that can name files and types: letters, digits, "_", "-" and "+".
// Others are left to the registry alone, so a name can never leave the data folder.
bool IsDesktopSafeExtension(const QString &ext);

// The MIME type and the desktop entry's file name for an extension.
QString DesktopMimeType(const QString &ext);
QString DesktopEntryName(const QString &ext);

// The Exec line for an application path, quoted by the desktop-entry rules when
// it holds a reserved character, so the path stays one argument.
QString DesktopExecLine(const QString &applicationPath);

// The data folder for the current user or for the whole system (tests may move the latter).
QString DesktopDataFolder(bool currentUser);
void SetSystemDataFolder(const QString &folder); // empty: /usr/local/share

void RegisterDesktopFileType(const DesktopFileType &type, const QString &dataFolder);
void UnregisterDesktopFileType(const QString &ext, const QString &dataFolder);

} // namespace early
