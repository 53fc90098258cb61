/*
 * Hashes in two stages, so that the slow part can run without an application object. The first
 * feeds one SHA-1 with a stat of each listed font file, then of each configuration file, and needs
 * fontconfig alone. The second mixes that digest with Qt's version and the rendering settings.
 * Order counts throughout: the same files or screens listed in another order give another result.
 */
#include "platform/FontSetFingerprint.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

namespace plat {

namespace {

// A file by path, size and modification time: replaced, rewritten or removed, it
// gives other bytes.
void AddFile(QCryptographicHash &hash, const char *path)
{
    struct stat status {};
    const bool exists = ::stat(path, &status) == 0;
    // The newline ends the path, so it cannot run into the fields after it: 10 bytes modified at 5
    // s and 7 ns add "10 5.7".
    hash.addData(QByteArray(path) + '\n');
    hash.addData(exists ? QByteArray::number(qint64(status.st_size)) + ' ' +
                              QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.' +
                              QByteArray::number(qint64(status.st_mtim.tv_nsec)) + '\n'
                        : QByteArray("none\n"));
}

// The installed fonts (the program's own added fonts are not part of the set).
void AddFontFiles(QCryptographicHash &hash, FcConfig *config)
{
    const FcFontSet *fonts = FcConfigGetFonts(config, FcSetSystem);
    const FcChar8 *previous = nullptr;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        // The faces of one file come one after another.
        if (previous == nullptr || FcStrCmp(previous, file) != 0)
            AddFile(hash, reinterpret_cast<const char *>(file));
        // Only neighbours are compared: files A, A, B, A are hashed as A, B, A. The pointer
        // belongs to the pattern in the font set, so it is neither copied nor freed.
        previous = file;
    }
}

// Hinting, antialiasing, subpixel order and substitutions all come from these.
void AddConfigFiles(QCryptographicHash &hash, FcConfig *config)
{
    FcStrList *files = FcConfigGetConfigFiles(config);
    while (const FcChar8 *file = FcStrListNext(files))
        AddFile(hash, reinterpret_cast<const char *>(file));
    // Frees the list, and the file names with it, so they are used only inside the loop.
    FcStrListDone(files);
}

void AddRenderingSettings(QCryptographicHash &hash)
{
    hash.addData(QGuiApplication::platformName().toUtf8() + '\n');
    for (const QScreen *screen : QGuiApplication::screens())
        hash.addData(QByteArray::number(screen->logicalDotsPerInch()) + ' ' +
                     QByteArray::number(screen->devicePixelRatio()) + '\n');
    // An unset variable hashes like an empty one.
    for (const char *name : {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_SUBPIXEL_AA_TYPE"})
        hash.addData(QByteArray(name) + '=' + qgetenv(name) + '\n');
}

} // namespace

QByteArray FontFilesDigest(FcConfig *config)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Resolved once here, so both passes below describe the same configuration.
    if (config == nullptr)
        config = FcConfigGetCurrent();
    AddFontFiles(hash, config);
    AddConfigFiles(hash, config);
    return hash.result();
}

QString FontSetFingerprint(const QByteArray &fontFilesDigest)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray(qVersion()) + '\n');
    hash.addData(fontFilesDigest);
    AddRenderingSettings(hash);
    // SHA-1's 20 bytes become 40 hex digits.
    return QString::fromLatin1(hash.result().toHex());
}

QString FontSetFingerprint(FcConfig *config)
{
    return FontSetFingerprint(FontFilesDigest(config));
}

} // namespace plat
