/*
 * Ties a file extension to an application on an XDG desktop by writing a MIME package, a desktop
 * entry and a line in mimeapps.list below one data folder. RegisterDesktopFileType writes both
 * files, makes the entry the default and then refreshes the caches; UnregisterDesktopFileType
 * takes the same paths back. The type name, the entry name and both paths are derived from the
 * extension, so the two calls need the same extension and folder to meet. The one shared state is
 * the system data folder, which SetSystemDataFolder changes for later DesktopDataFolder calls.
 */
#include "early/lib/DesktopFileTypes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamWriter>

#include "platform/FileReplace.h"
#include "platform/Paths.h"

namespace early {

namespace {

QString &SystemFolder()
{
    static QString folder;
    return folder;
}

const QString kDefaultsGroup = QStringLiteral("[Default Applications]");

// chopped(8) drops ".desktop" from the entry name: for "txt", "lumora-txtfile.desktop" becomes
// "lumora-txtfile.xml".
QString PackagePath(const QString &folder, const QString &ext)
{
    return folder + QStringLiteral("/mime/packages/") + DesktopEntryName(ext).chopped(8) + QStringLiteral(".xml");
}

QString EntryPath(const QString &folder, const QString &ext)
{
    return folder + QStringLiteral("/applications/") + DesktopEntryName(ext);
}

QString DefaultsPath(const QString &folder) { return folder + QStringLiteral("/applications/mimeapps.list"); }

// A desktop-entry string value: backslashes and control characters escaped.
QString EntryValue(QString text)
{
    // Backslashes go first; done later, this step would double the ones the other replacements
    // add.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

bool WriteWhole(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return plat::ReplaceFile(path, data).Replaced();
}

QByteArray MimePackage(const DesktopFileType &type)
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("mime-info"));
    w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    w.writeStartElement(QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), DesktopMimeType(type.Extension));
    w.writeTextElement(QStringLiteral("comment"), type.Description);
    w.writeEmptyElement(QStringLiteral("glob"));
    // The pattern keeps the case of the extension while the type name is lowercased: "TXT" gives
    // "*.TXT" and application/x-lumora-txtfile.
    w.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + type.Extension);
    w.writeEndDocument();
    return xml;
}

QByteArray DesktopEntry(const DesktopFileType &type)
{
    // Exec is escaped twice, first as a command argument and then as an entry string: /opt/a$b
    // becomes "/opt/a\$b" %f, and its backslash is doubled in the file.
    QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + EntryValue(type.Description.isEmpty() ? type.Extension : type.Description),
        QStringLiteral("Icon=") + EntryValue(type.IconPath),
        QStringLiteral("Exec=") + EntryValue(DesktopExecLine(type.ApplicationPath)),
        QStringLiteral("MimeType=") + DesktopMimeType(type.Extension) + QLatin1Char(';'),
        QStringLiteral("NoDisplay=true"),
    };
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

// A file that cannot be opened reads as no lines. Dropping the empty piece after the final newline
// lets the callers join the lines and add one newline without the file growing at each write.
QStringList ReadLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Index of the entry "<mime>=..." inside [Default Applications], -1 when none;
// groupEnd receives where such an entry would go (-1 without the group).
int FindDefault(const QStringList &lines, const QString &mime, int &groupEnd)
{
    int found = -1;
    groupEnd = -1;
    bool inGroup = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(QLatin1Char('['))) {
            inGroup = lines[i].trimmed() == kDefaultsGroup;
            if (inGroup)
                groupEnd = i + 1;
            continue;
        }
        if (!inGroup)
            continue;
        // Moves past each line of the group, blank ones too, so a new entry lands just before the
        // next group header: with the header at 0, one entry at 1 and another group at 2, groupEnd
        // is 2.
        groupEnd = i + 1;
        // The scan goes on after a match, so of duplicate entries the last is returned.
        if (lines[i].startsWith(mime + QLatin1Char('=')))
            found = i;
    }
    return found;
}

void SetDefault(const QString &folder, const QString &mime, const QString &entry)
{
    QStringList lines = ReadLines(DefaultsPath(folder));
    int groupEnd = -1;
    const int found = FindDefault(lines, mime, groupEnd);
    const QString line = mime + QLatin1Char('=') + entry + QLatin1Char(';');
    // A found line is replaced; otherwise the entry goes at the end of its group, and a file
    // without the group gets both at its end.
    if (found >= 0)
        lines[found] = line;
    else if (groupEnd >= 0)
        lines.insert(groupEnd, line);
    else
        lines << kDefaultsGroup << line;
    WriteWhole(DefaultsPath(folder), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Removes the default only while it still names our entry.
void RemoveDefault(const QString &folder, const QString &mime, const QString &entry)
{
    QStringList lines = ReadLines(DefaultsPath(folder));
    int groupEnd = -1;
    const int found = FindDefault(lines, mime, groupEnd);
    // The whole line has to match, so a default the user has changed, or a list naming further
    // applications, stays.
    if (found < 0 || lines[found] != mime + QLatin1Char('=') + entry + QLatin1Char(';'))
        return;
    lines.removeAt(found);
    if (lines == QStringList{kDefaultsGroup})
        QFile::remove(DefaultsPath(folder)); // nothing left but the group registering made
    else
        WriteWhole(DefaultsPath(folder), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Refreshes a desktop cache; a missing tool leaves the files for the next refresh.
void RunTool(const QString &tool, const QString &folder)
{
    if (!QDir(folder).exists())
        return;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {folder});
    // A tool that is not installed never starts, so there is no wait; one still running after 60
    // seconds is killed when the QProcess is destroyed.
    if (process.waitForStarted())
        process.waitForFinished(60000);
}

void RefreshCaches(const QString &folder)
{
    RunTool(QStringLiteral("update-mime-database"), folder + QStringLiteral("/mime"));
    RunTool(QStringLiteral("update-desktop-database"), folder + QStringLiteral("/applications"));
}

} // namespace

bool IsDesktopSafeExtension(const QString &ext)
{
    if (ext.isEmpty())
        return false;
    // The ASCII test is needed because isLetterOrNumber also accepts letters such as "é". Dots and
    // slashes fail, so "tar.gz" is refused.
    for (QChar c : ext)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_') && c != QLatin1Char('-') &&
            c != QLatin1Char('+'))
            return false;
    return true;
}

QString DesktopMimeType(const QString &ext) { return QStringLiteral("application/x-lumora-") + ext.toLower() + QStringLiteral("file"); }

QString DesktopEntryName(const QString &ext) { return QStringLiteral("lumora-") + ext.toLower() + QStringLiteral("file.desktop"); }

QString DesktopExecLine(const QString &applicationPath)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty path is quoted too, as without the quotes no argument would remain: the result is
    // "" %f.
    bool needsQuotes = applicationPath.isEmpty();
    for (QChar c : applicationPath)
        needsQuotes = needsQuotes || reserved.contains(c);
    QString arg = applicationPath;
    // A percent sign starts a field code in Exec, so a literal one is doubled: /opt/50%/run gives
    // /opt/50%%/run %f.
    arg.replace(QLatin1Char('%'), QLatin1String("%%"));
    if (needsQuotes) {
        QString quoted;
        for (QChar c : arg) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        arg = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return arg + QStringLiteral(" %f");
}

QString DesktopDataFolder(bool currentUser)
{
    if (currentUser)
        return plat::XdgDataHome();
    return SystemFolder().isEmpty() ? QStringLiteral("/usr/local/share") : SystemFolder();
}

void SetSystemDataFolder(const QString &folder) { SystemFolder() = folder; }

void RegisterDesktopFileType(const DesktopFileType &type, const QString &dataFolder)
{
    if (!IsDesktopSafeExtension(type.Extension))
        return;
    // The default only ever names an entry that was written whole.
    if (!WriteWhole(PackagePath(dataFolder, type.Extension), MimePackage(type)) ||
        !WriteWhole(EntryPath(dataFolder, type.Extension), DesktopEntry(type)))
        return;
    SetDefault(dataFolder, DesktopMimeType(type.Extension), DesktopEntryName(type.Extension));
    RefreshCaches(dataFolder);
}

void UnregisterDesktopFileType(const QString &ext, const QString &dataFolder)
{
    if (!IsDesktopSafeExtension(ext))
        return;
    // Both removals run before the test, so a missing package does not keep the entry from being
    // deleted.
    const bool package = QFile::remove(PackagePath(dataFolder, ext));
    const bool entry = QFile::remove(EntryPath(dataFolder, ext));
    RemoveDefault(dataFolder, DesktopMimeType(ext), DesktopEntryName(ext));
    if (package || entry)
        RefreshCaches(dataFolder);
}

} // namespace early
