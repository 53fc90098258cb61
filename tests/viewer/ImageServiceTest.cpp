// Cutting the picture address out of a page, and random codes.
#include <QSet>

#include <gtest/gtest.h>

#include "viewer/ImageService.h"

namespace {

struct ParseCase {
    const char *name;
    QString source;
    QString result;
};

TEST(Parse, CutsTheAddressBetweenTheMarkers)
{
    const QString L = glim::kPictureStartMarker;
    const QString R = glim::kPictureEndMarker;
    const ParseCase cases[] = {
        {"plain page", "<p>" + L + "https://i/a.png\" alt>", "https://i/a.png"},
        {"start marker twice: the first wins", L + "first.png\" x " + L + "second.png\" y", "first.png"},
        {"end marker only before the start", "\" " + L + "https://i/a.png\"", ""},
        {"no start marker", "<html>\" </html>", "'"},
        {"end marker only inside the start marker", L + "https://i/a.png", ""},
        {"no end marker at all", "<img src=\"x.png\">", "'"},
        {"empty page", "", "'"},
        {"empty address", L + "\" ", ""},
    };
    for (const ParseCase &c : cases) {
        QString result = "unset";
        glim::Parse(c.source, L, R, result);
        EXPECT_EQ(result, c.result) << c.name;
    }
    EXPECT_EQ(L.size(), 44);
}

TEST(RandomCode, SixLettersOrDigitsHalfOfThemLetters)
{
    int letters = 0;
    QSet<QString> codes;
    QSet<QChar> seen;
    constexpr int kCodes = 4000;
    for (int i = 0; i < kCodes; ++i) {
        const QString code = glim::DrawRandomCode();
        ASSERT_EQ(code.size(), 6);
        for (QChar c : code) {
            ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << code.toStdString();
            letters += c.isLetter() ? 1 : 0;
            seen.insert(c);
        }
        codes.insert(code);
    }
    // 24000 characters: the letter share lies far inside 45..55 % unless the split is wrong.
    EXPECT_NEAR(letters / (kCodes * 6.0), 0.5, 0.05);
    EXPECT_EQ(seen.size(), 36) << "every letter and digit occurs";
    EXPECT_GT(codes.size(), kCodes - 5) << "codes drawn in a quick loop differ";
}

} // namespace
