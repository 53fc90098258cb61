// Naming the one fallback family a text needs must not change which glyphs, from
// which fonts, draw it, nor its extent.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>

#include "platform/FontAnswers.h"
#include "platform/FontSetFingerprint.h"
#include "platform/Fonts.h"

namespace {

struct TGlyphs {
    QStringList Families;
    QList<quint32> Indexes;
    bool operator==(const TGlyphs &) const = default;
};

TGlyphs GlyphsOf(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    TGlyphs glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        glyphs.Families << run.rawFont().familyName();
        glyphs.Indexes << run.glyphIndexes();
    }
    return glyphs;
}

TEST(Fonts, TheTextsFontDrawsWhatThePlainFontDraws)
{
    struct Case {
        const char *name;
        QString fontName;
        QString text;
        bool fallbackNamed;
    };
    const Case cases[] = {
        {"Latin text", QStringLiteral("Segoe UI"), QStringLiteral("Generate new image"), false},
        {"one emoji", QStringLiteral("Segoe UI"), QString::fromUtf16(u"\U0001F31F"), true},
        {"emoji in text", QStringLiteral("Segoe UI"), QString::fromUtf16(u"Go \U0001F310 now"), true},
        {"symbol the family has", QStringLiteral("Segoe UI"), QString::fromUtf16(u"\u20AC"), false},
        {"two fallback families", QStringLiteral("Segoe UI"), QString::fromUtf16(u"\U0001F31F\U0001F5D0"), false},
        {"icon font glyph", QStringLiteral("Segoe MDL2 Assets"), QString(QChar(0xE14D)), false},
    };
    for (const Case &c : cases) {
        plat::TFont font;
        font.Name = c.fontName;
        for (const int size : {9, 23}) {
            font.SetSize(size);
            const QFont plain = font.ToQFont(), forText = font.ToQFont(c.text);
            EXPECT_EQ(forText.families().size() > 1, c.fallbackNamed) << c.name;
            EXPECT_EQ(GlyphsOf(forText, c.text), GlyphsOf(plain, c.text)) << c.name << " at " << size;
            EXPECT_EQ(QFontMetrics(forText).horizontalAdvance(c.text), QFontMetrics(plain).horizontalAdvance(c.text))
                << c.name;
            EXPECT_EQ(QFontMetrics(forText).height(), QFontMetrics(plain).height()) << c.name;
        }
    }
}

// Answers survive to the next run of the program, but only for the same fonts.
// Naming the icon font's plain file to Qt (looked up on another thread at start)
// changes which file its glyphs are read from, not the glyphs.
TEST(Fonts, TheIconFontDrawsTheSameFromItsPlainFile)
{
    plat::TFont font;
    font.Name = QStringLiteral("Segoe MDL2 Assets");
    font.SetSize(20);
    const QString text = font.DrawText(QString(QChar(0xE74E))); // Save
    const auto draw = [&] {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font.ToQFont());
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
        return image;
    };
    QImage blank(48, 48, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::white);
    const QImage before = draw();
    const TGlyphs glyphsBefore = GlyphsOf(font.ToQFont(), text);
    ASSERT_NE(before, blank); // the glyph is there to compare

    plat::BeginFontSetUp(); // looks the file up on a thread of its own, as at start
    plat::PreferPlainIconFontFile();
    EXPECT_EQ(GlyphsOf(font.ToQFont(), text), glyphsBefore);
    EXPECT_EQ(draw(), before);
}

TEST(FontAnswers, AnswersComeBackFromTheFileOfTheSameFonts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cache/font-answers"));
    const QString tab = QStringLiteral("a\tb"), emoji = QString::fromUtf16(u"DejaVu Sans|400|0|\U0001F31F ");
    {
        plat::TFontAnswers first;
        first.UseFile(path);
        first.Remember(emoji, QStringLiteral("Noto Color Emoji"));
        first.Remember(QStringLiteral("DejaVu Sans|400|0|x"), QString()); // "none" is an answer too
        first.Remember(tab, QStringLiteral("Some Family"));
        first.Save();
    }
    plat::TFontAnswers next;
    next.UseFile(path);
    EXPECT_EQ(next.Find(emoji), QStringLiteral("Noto Color Emoji")) << "the key's trailing space is kept";
    EXPECT_EQ(next.Find(QStringLiteral("DejaVu Sans|400|0|x")), QString());
    EXPECT_FALSE(next.Find(tab).has_value()) << "a key that would break the line format is not written";
    EXPECT_FALSE(next.Find(QStringLiteral("never asked")).has_value());

    // Another set of fonts (or Qt) wrote the file: its answers may be wrong here.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray content = file.readAll();
    content[0] = content[0] == '0' ? '1' : '0';
    file.seek(0);
    file.write(content);
    file.close();
    plat::TFontAnswers other;
    other.UseFile(path);
    EXPECT_FALSE(other.Find(emoji).has_value());
}

// The program's start takes the font files' digest on the set-up thread: the
// answers it keeps must come back in the next run, which finds the same fonts.
TEST(FontAnswers, AnswersKeptAtStartComeBackInTheNextRun)
{
    QTemporaryDir dir;
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", dir.path().toLocal8Bit());
    const QString path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/font-answers");
    {
        plat::BeginFontSetUp();
        plat::TFontAnswers atStart;
        plat::SetUpFontsAtStart(atStart);
        EXPECT_EQ(plat::InstalledFontAnswers(), &atStart);
        atStart.Remember(QStringLiteral("k"), QStringLiteral("F"));
        atStart.Save();
    }
    plat::TFontAnswers nextRun;
    nextRun.UseFile(path);
    EXPECT_EQ(nextRun.Find(QStringLiteral("k")), QStringLiteral("F"));
    qputenv("XDG_CACHE_HOME", cacheBefore);
}

TEST(FontAnswers, AFileThatCannotBeWrittenIsNoError)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    plat::TFontAnswers families;
    families.UseFile(dir.filePath(QStringLiteral("blocker/font-answers")));
    families.Remember(QStringLiteral("k"), QStringLiteral("F"));
    families.Save();
    EXPECT_EQ(families.Find(QStringLiteral("k")), QStringLiteral("F"));
}

// A full store makes room for a new answer by dropping the one asked for least
// recently, not by refusing the new one.
TEST(FontAnswers, AFullStoreDropsTheLeastRecentlyUsedAnswer)
{
    plat::TFontAnswers known;
    const auto key = [](qsizetype i) { return QStringLiteral("key %1").arg(i); };
    for (qsizetype i = 0; i < plat::TFontAnswers::kCapacity; ++i)
        known.Remember(key(i), QStringLiteral("F"));
    ASSERT_TRUE(known.Find(key(0)).has_value()); // the oldest, just asked for again
    known.Remember(QStringLiteral("new"), QStringLiteral("G"));
    EXPECT_EQ(known.Find(QStringLiteral("new")), QStringLiteral("G"));
    EXPECT_TRUE(known.Find(key(0)).has_value());
    EXPECT_FALSE(known.Find(key(1)).has_value()) << "the least recently used answer stays";
    EXPECT_TRUE(known.Find(key(2)).has_value());
    // Answering a known key again makes no room.
    known.Remember(key(2), QStringLiteral("H"));
    EXPECT_EQ(known.Find(key(2)), QStringLiteral("H"));
    EXPECT_TRUE(known.Find(key(3)).has_value());
}

// The file fontconfig draws the family from.
QString FontFileOf(const char *family)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    QString path;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        path = QString::fromUtf8(reinterpret_cast<const char *>(file));
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// A fontconfig configuration of its own: one folder of fonts and one extra file
// of settings, both in a folder of the test's.
class FontSetFingerprintTest : public ::testing::Test {
protected:
    FontSetFingerprintTest()
    {
        fonts_ = dir_.filePath(QStringLiteral("fonts"));
        QDir().mkpath(fonts_);
        // Any installed font file will do; the font tests need one anyway.
        const QString installed = FontFileOf("DejaVu Sans");
        EXPECT_FALSE(installed.isEmpty());
        EXPECT_TRUE(QFile::copy(installed, fonts_ + QStringLiteral("/a.ttf")));
        WriteSettings(QStringLiteral("<match target=\"font\"><edit name=\"hinting\"><bool>true</bool></edit></match>"));
    }

    void WriteSettings(const QString &rules)
    {
        QFile file(dir_.filePath(QStringLiteral("settings.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>").toUtf8());
    }

    // The fingerprint of a configuration read afresh, as a new run reads it.
    QString Fingerprint()
    {
        FcConfig *config = FcConfigCreate();
        const QByteArray main = QStringLiteral("<?xml version=\"1.0\"?><fontconfig><dir>%1</dir>"
                                               "<cachedir>%2</cachedir><include>%3</include></fontconfig>")
                                    .arg(fonts_, dir_.filePath(QStringLiteral("cache")),
                                         dir_.filePath(QStringLiteral("settings.conf")))
                                    .toUtf8();
        EXPECT_TRUE(FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(main.constData()), FcTrue));
        EXPECT_TRUE(FcConfigBuildFonts(config));
        const QString fingerprint = plat::FontSetFingerprint(config);
        FcConfigDestroy(config);
        return fingerprint;
    }

    // Moves a file's modification time, as a rewrite of it does.
    static void Touch(const QString &path, int seconds)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(seconds), QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir_;
    QString fonts_;
};

TEST_F(FontSetFingerprintTest, ChangesWithAnyFontFileOrSettingAndOnlyThen)
{
    const QString first = Fingerprint();
    EXPECT_EQ(Fingerprint(), first) << "a new run with the same fonts keeps its answers";

    struct Case {
        const char *change;
        std::function<void()> make;
    } const cases[] = {
        {"a font file rewritten", [&] { Touch(fonts_ + QStringLiteral("/a.ttf"), -100); }},
        {"a font file added", [&] { QFile::copy(fonts_ + QStringLiteral("/a.ttf"), fonts_ + QStringLiteral("/b.ttf")); }},
        {"a font file removed", [&] { QFile::remove(fonts_ + QStringLiteral("/a.ttf")); }},
        {"rendering settings changed",
         [&] { WriteSettings(QStringLiteral("<match target=\"font\"><edit name=\"antialias\"><bool>false</bool></edit></match>")); }},
        {"the screen's font resolution changed", [] { qputenv("QT_FONT_DPI", "144"); }},
    };
    QString before = first;
    for (const Case &c : cases) {
        c.make();
        const QString after = Fingerprint();
        EXPECT_NE(after, before) << c.change;
        before = after;
    }
    qunsetenv("QT_FONT_DPI");
}

} // namespace
