#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <future>

#include "platform/Delphi.h"
#include "platform/FontAnswers.h"
#include "platform/FontSetFingerprint.h"

namespace plat {

namespace {
const QString kTextFamily = QStringLiteral("DejaVu Sans");
// Closest in width and weights to Segoe UI, with a true semibold: captions sized
// for Segoe UI fit their buttons in it.
const QString kSegoeFamily = QStringLiteral("Open Sans");
const QString kIconFamily = QStringLiteral("Material Icons");

struct Substitute {
    QString family;
    bool semibold;
};

const QHash<QString, Substitute> &SubstitutionTable()
{
    static const QHash<QString, Substitute> table = {
        {QStringLiteral("segoe ui"), {kSegoeFamily, false}},
        {QStringLiteral("segoe ui semibold"), {kSegoeFamily, true}},
        {QStringLiteral("segoe ui light"), {kSegoeFamily, false}},
        {QStringLiteral("segoe ui emoji"), {QStringLiteral("Noto Color Emoji"), false}},
        {QStringLiteral("tahoma"), {kTextFamily, false}},
        {QStringLiteral("ms sans serif"), {kTextFamily, false}},
        {QStringLiteral("arial"), {kTextFamily, false}},
        {QStringLiteral("verdana"), {kTextFamily, false}},
        {QStringLiteral("segoe fluent icons"), {kIconFamily, false}},
        {QStringLiteral("segoe mdl2 assets"), {kIconFamily, false}},
    };
    return table;
}

// Windows icon-font code points -> Material Icons code points.
const QHash<char16_t, char16_t> &IconGlyphs()
{
    static const QHash<char16_t, char16_t> glyphs = {
        {0xE8C8, 0xE14D}, // Copy -> content_copy
        {0xE713, 0xE8B8}, // Settings -> settings
        {0xE734, 0xE838}, // FavoriteStar -> star
        {0xE72B, 0xE5C4}, // Back -> arrow_back
        {0xE72A, 0xE5C8}, // Forward -> arrow_forward
        {0xE711, 0xE5CD}, // Cancel -> close
        {0xE73E, 0xE5CA}, // CheckMark -> check
        {0xE72C, 0xE5D5}, // Refresh -> refresh
        {0xE896, 0xE2C4}, // Download -> file_download
        {0xE898, 0xE2C6}, // Upload -> file_upload
        {0xE721, 0xE8B6}, // Search -> search
        {0xE74E, 0xE161}, // Save -> save
    };
    return glyphs;
}

// The installed file of the family in a plain format (TrueType or OpenType); empty
// when there is none.
QString PlainFontFile(const QString &family)
{
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.toUtf8().constData()));
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, objects);
    QString plain;
    for (int i = 0; fonts != nullptr && i < fonts->nfont && plain.isEmpty(); ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        const QString path = QString::fromUtf8(reinterpret_cast<const char *>(file));
        if (path.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
            path.endsWith(QLatin1String(".otf"), Qt::CaseInsensitive))
            plain = path;
    }
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return plain;
}

// What BeginFontSetUp finds out on its thread.
struct TBegunSetUp {
    QString iconFontFile;
    QByteArray fontFilesDigest;
};

std::future<TBegunSetUp> &PendingSetUp()
{
    static std::future<TBegunSetUp> pending;
    return pending;
}

// What the set-up finds out once fontconfig is set up.
TBegunSetUp FindSetUp()
{
    return TBegunSetUp{PlainFontFile(kIconFamily), FontFilesDigest()};
}

// BeginFontSetUp's findings, or the same found now when it was not called.
TBegunSetUp TakeBegunSetUp()
{
    std::future<TBegunSetUp> &pending = PendingSetUp();
    return pending.valid() ? pending.get() : FindSetUp();
}

void UsePlainIconFontFile(const QString &file)
{
    if (file.isEmpty())
        return;
    // Filling its database, Qt registers every file fontconfig lists, the last one
    // of a face taking its place: the plain file must come after that, or the
    // filling (due before the first text anyway) puts the WOFF2 file back.
    QFontDatabase::families();
    QFontDatabase::addApplicationFont(file);
}

// The set-up's findings, taken once: the first call names the plain icon font
// file to Qt.
const TBegunSetUp &SetUpOnce()
{
    static const TBegunSetUp begun = [] {
        TBegunSetUp found = TakeBegunSetUp();
        UsePlainIconFontFile(found.iconFontFile);
        return found;
    }();
    return begun;
}

// The one family other than the font's own whose glyphs the text is drawn with;
// empty when the font draws it all or several families take part.
QString SoleFallbackFamily(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QString own = QFontInfo(font).family();
    QString sole;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (family == own || family == sole)
            continue;
        if (!sole.isEmpty())
            return QString();
        sole = family;
    }
    return sole;
}

// SoleFallbackFamily per family, style and text, found once; the choice does not
// depend on the size.
QString KnownFallbackFamily(const QFont &font, const QString &text)
{
    const QString key = QStringLiteral("%1|%2|%3|").arg(font.family()).arg(font.weight()).arg(font.italic()) + text;
    TFontAnswers *known = InstalledFontAnswers();
    if (known == nullptr)
        return SoleFallbackFamily(font, text);
    if (const std::optional<QString> family = known->Find(key))
        return *family;
    const QString family = SoleFallbackFamily(font, text);
    known->Remember(key, family);
    return family;
}

} // namespace

void BeginFontSetUp()
{
    PendingSetUp() = std::async(std::launch::async, [] {
        FcInit();
        return FindSetUp();
    });
}

void PreferPlainIconFontFile()
{
    SetUpOnce();
}

void SetUpFontsAtStart(TFontAnswers &answers)
{
    answers.KeepAcrossRuns(FontSetFingerprint(SetUpOnce().fontFilesDigest));
}

int FontSizeToHeight(int size) { return -MulDiv(size, 96, 72); }

int FontHeightToSize(int height) { return -MulDiv(height, 72, 96); }

QString DefaultFontName() { return QStringLiteral("Segoe UI"); }

QString SubstituteFontFamily(const QString &windowsName)
{
    const auto it = SubstitutionTable().constFind(windowsName.toLower());
    return it == SubstitutionTable().constEnd() ? windowsName : it->family;
}

bool IsIconFontName(const QString &windowsName)
{
    return SubstituteFontFamily(windowsName) == kIconFamily;
}

bool IsFontAvailable(const QString &windowsName)
{
    return QFontDatabase::families().contains(SubstituteFontFamily(windowsName), Qt::CaseInsensitive);
}

QString MapIconGlyphs(const QString &text)
{
    QString mapped = text;
    for (QChar &ch : mapped) {
        const auto it = IconGlyphs().constFind(ch.unicode());
        if (it != IconGlyphs().constEnd())
            ch = QChar(*it);
    }
    return mapped;
}

QFont TFont::ToQFont() const
{
    const auto it = SubstitutionTable().constFind(Name.toLower());
    QFont font(it == SubstitutionTable().constEnd() ? Name : it->family);
    // A negative height is the character height; a positive one the cell height.
    // Qt's pixel size is the em height, which matches the character height.
    font.setPixelSize(std::max(1, Height < 0 ? -Height : Height * 4 / 5));
    const bool semibold = it != SubstitutionTable().constEnd() && it->semibold;
    font.setWeight(Bold ? QFont::Bold : (semibold ? QFont::DemiBold : QFont::Normal));
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont TFont::ToQFont(const QString &text) const
{
    QFont font = ToQFont();
    // Latin-1 text is in every text font; only other characters may need a fallback.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; }))
        return font;
    const QString fallback = KnownFallbackFamily(font, text);
    if (!fallback.isEmpty())
        font.setFamilies({font.family(), fallback});
    return font;
}

QString TFont::FaceKey() const
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(Name)
        .arg(int(Bold))
        .arg(int(Italic))
        .arg(int(Underline))
        .arg(int(StrikeOut));
}

QString TFont::DrawText(const QString &text) const
{
    return IsIconFontName(Name) ? MapIconGlyphs(text) : text;
}

} // namespace plat
