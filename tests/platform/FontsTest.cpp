// Naming the one fallback family a text needs must not change which glyphs, from
// which fonts, draw it, nor its extent.
#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "platform/FontAnswers.h"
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

} // namespace
