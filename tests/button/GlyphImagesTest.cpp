// Glyph icons kept from one run to the next: the text form gives back the exact
// pixels and measures, damaged text is refused, and a remembered icon is used
// instead of drawing the glyph again, under the whole face.
#include <QtEndian>

#include <utility>

#include <gtest/gtest.h>

#include "controls/button/Lumo.GlyphImages.h"
#include "platform/FontAnswers.h"

using namespace lumo;

namespace {

// Premultiplied pixels that a lossy round trip (straight alpha, PNG) would change.
GlyphImage Sample(qreal ratio)
{
    QImage image(6, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = 3 + 37 * x + 13 * y;
            image.setPixel(x, y, qRgba(alpha / 3, alpha / 2, alpha, alpha));
        }
    image.setDevicePixelRatio(ratio);
    return GlyphImage{.size = 17, .extent = QSize(11, 13), .margin = 7, .image = image, .tinted = true};
}

void ExpectSame(const GlyphImage &actual, const GlyphImage &expected)
{
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.extent, expected.extent);
    EXPECT_EQ(actual.margin, expected.margin);
    EXPECT_EQ(actual.tinted, expected.tinted);
    EXPECT_EQ(actual.image.devicePixelRatio(), expected.image.devicePixelRatio());
    EXPECT_EQ(actual.image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              expected.image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// A store of the test's own, installed while the test runs.
class RememberedGlyphs : public ::testing::Test {
protected:
    RememberedGlyphs() { plat::InstallFontAnswers(&known_); }
    plat::TFontAnswers known_;
};

} // namespace

TEST(GlyphImages, TheTextFormGivesBackTheExactIcon)
{
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        SCOPED_TRACE(ratio);
        const GlyphImage icon = Sample(ratio);
        const QString text = GlyphImageToText(icon);
        EXPECT_FALSE(text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')));
        const std::optional<GlyphImage> back = GlyphImageFromText(text);
        ASSERT_TRUE(back.has_value());
        ExpectSame(*back, Sample(ratio));
    }
}

TEST(GlyphImages, DamagedTextGivesNothing)
{
    const QStringList good = GlyphImageToText(Sample(1)).split(QLatin1Char(' '));
    const auto with = [&](int field, const QString &value) {
        QStringList fields = good;
        fields[field] = value;
        return fields.join(QLatin1Char(' '));
    };
    // Pixels that claim a size far beyond what follows them.
    QByteArray lying = qCompress(QByteArray(6 * 4 * 4, 'x'));
    qToBigEndian<quint32>(0x7fffffff, lying.data());
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"another version", with(0, QStringLiteral("g0"))},
        {"a field missing", good.mid(0, 9).join(QLatin1Char(' '))},
        {"a word for a number", with(1, QStringLiteral("big"))},
        {"a negative extent", with(2, QStringLiteral("-1"))},
        {"a side beyond any icon", with(6, QStringLiteral("5000"))},
        {"tinted neither 0 nor 1", with(5, QStringLiteral("2"))},
        {"a ratio of zero", with(8, QStringLiteral("0"))},
        {"a ratio that is no number", with(8, QStringLiteral("nan"))},
        {"pixels not base64", with(9, QStringLiteral("!!!"))},
        {"pixels not compressed", with(9, QString::fromLatin1(QByteArray("plain").toBase64()))},
        {"pixels for another size", with(7, QStringLiteral("3"))},
        {"a lying length", with(9, QString::fromLatin1(lying.toBase64()))},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(GlyphImageFromText(c.text).has_value()) << c.what;
}

TEST_F(RememberedGlyphs, ADrawnIconIsRememberedAsDrawn)
{
    plat::TFont font;
    const QString glyph = QStringLiteral("A");
    {
        // Drawn before, into another store: that store's picture is not this one's.
        plat::TFontAnswers earlier;
        plat::InstallFontAnswers(&earlier);
        RenderedGlyph(glyph, font, 21, 17, 1);
    }
    plat::InstallFontAnswers(&known_);
    const GlyphImage drawn = RenderedGlyph(glyph, font, 21, 17, 1);
    ASSERT_FALSE(drawn.image.isNull());
    const std::optional<QString> remembered = known_.Find(GlyphImageKey(glyph, font, 21, 17, 1));
    ASSERT_TRUE(remembered.has_value());
    const std::optional<GlyphImage> back = GlyphImageFromText(*remembered);
    ASSERT_TRUE(back.has_value());
    ExpectSame(*back, drawn);
}

TEST_F(RememberedGlyphs, ARememberedIconIsUsedInsteadOfDrawingTheGlyph)
{
    plat::TFont font;
    const QString glyph = QStringLiteral("B");
    const GlyphImage planted = Sample(1);
    known_.Remember(GlyphImageKey(glyph, font, 23, 19, 1), GlyphImageToText(planted));
    ExpectSame(RenderedGlyph(glyph, font, 23, 19, 1), planted);
    // Another face of the family is another picture: drawn, not the planted one.
    for (const auto &[what, change] : {std::pair<const char *, bool plat::TFont::*>{"bold", &plat::TFont::Bold},
                                       {"italic", &plat::TFont::Italic},
                                       {"underlined", &plat::TFont::Underline}}) {
        plat::TFont other = font;
        other.*change = true;
        EXPECT_NE(RenderedGlyph(glyph, other, 23, 19, 1).image.size(), planted.image.size()) << what;
    }
    // A damaged answer is drawn anew instead.
    known_.Remember(GlyphImageKey(glyph, font, 24, 19, 1), QStringLiteral("g1 damaged"));
    const GlyphImage drawn = RenderedGlyph(glyph, font, 24, 19, 1);
    EXPECT_FALSE(drawn.image.isNull());
    EXPECT_NE(drawn.image.size(), planted.image.size());
}
