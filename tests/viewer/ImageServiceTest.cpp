// Cutting the picture address out of a page, and random codes.
#include <QSet>

#include <gtest/gtest.h>

#include "viewer/ImageService.h"

namespace {

// Checks how a picture address is cut out of a page's HTML and how random codes are drawn. Each
// row of the table hands Parse a source and the two markers, then compares the result with an
// address, an empty string or a lone apostrophe. ServicePage builds the rows that imitate whole
// pages. Codes are judged one by one for their form, and as a batch for their letter share,
// coverage and repeats.
struct ParseCase {
    const char *name;
    QString source;
    QString result;
};

// A page as the service serves it: meta tags naming the picture before the picture
// element, whose attributes follow its address.
QString ServicePage(const QString &address, const QString &attributesAfter)
{
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"twitter:card\" content=\"summary_large_image\" />"
           "<meta name=\"twitter:image:src\" content=\"" + address + "\"/>"
           "<meta property=\"og:image\" content=\"" + address + "\"/>"
           "<title>Screenshot | Lightshot</title></head><body><div class=\"image-constrain js-image-wrap\">"
           "<div class=\"image__container\"><img class=\"no-click screenshot-image\" src=\"" + address + "\"" +
           attributesAfter + "></div></div></body></html>";
}

TEST(Parse, CutsTheAddressBetweenTheMarkers)
{
    // The end marker also occurs inside the start marker, so the search for the end must begin
    // behind the whole start marker.
    const QString L = glim::kPictureStartMarker;
    const QString R = glim::kPictureEndMarker;
    const QString cross = " crossorigin=\"anonymous\" alt=\"Lightshot screenshot\" id=\"screenshot-image\" image-id=\"a1b2c3\"";
    const QString plain = " alt=\"Lightshot screenshot\" id=\"screenshot-image\" image-id=\"a1b2c3\"";
    const QString removed = "//st.prntscr.com/2023/07/24/0635/img/0_173a7b_211be8ff.png";
    const ParseCase cases[] = {
        {"service page", ServicePage("https://image.prntscr.com/image/Jn9oMz7aS5K2gSCcr0-m9w.png", cross),
         "https://image.prntscr.com/image/Jn9oMz7aS5K2gSCcr0-m9w.png"},
        {"service page without crossorigin", ServicePage("https://image.prntscr.com/image/a1b2c3.png", plain),
         "https://image.prntscr.com/image/a1b2c3.png"},
        {"picture on i.imgur.com", ServicePage("https://i.imgur.com/AbCdEf1.jpg", cross), "https://i.imgur.com/AbCdEf1.jpg"},
        {"picture on img001.prntscr.com", ServicePage("https://img001.prntscr.com/file/img001/x1Y2-z3_AbC.jpeg", plain),
         "https://img001.prntscr.com/file/img001/x1Y2-z3_AbC.jpeg"},
        {"removed screenshot", ServicePage(removed, cross), removed},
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
        // No row expects this value, so a Parse that leaves the result untouched fails.
        QString result = "unset";
        glim::Parse(c.source, L, R, result);
        EXPECT_EQ(result, c.result) << c.name;
    }
    // Rows built from L follow whatever the marker is, so its length is pinned separately.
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
            // Drawing evenly from the 36 characters would make 26/36, about 72 %, letters and fail
            // the share check below.
            letters += c.isLetter() ? 1 : 0;
            seen.insert(c);
        }
        codes.insert(code);
    }
    // 24000 characters: the letter share lies far inside 45..55 % unless the split is wrong.
    EXPECT_NEAR(letters / (kCodes * 6.0), 0.5, 0.05);
    EXPECT_EQ(seen.size(), 36) << "every letter and digit occurs";
    // The set must hold at least 3996 codes, so up to four repeats are tolerated.
    EXPECT_GT(codes.size(), kCodes - 5) << "codes drawn in a quick loop differ";
}

} // namespace
