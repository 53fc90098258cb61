// Every button of both windows, drawn with the fonts installed here, keeps its
// caption and picture inside: no ink reaches its side or top edges, where a caption
// or an icon wider than the button would be cut off.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/early-viewer/EarlyViewerFixture.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;

namespace {

// Clear of the rounded corners (RoundAmount 10 draws corners of radius 5) and of
// the underline along the bottom edge (6 pixels).
constexpr int kCornerRows = 6;
constexpr int kUnderlineRows = 8;
// The edge strip that must show nothing but the face.
constexpr int kEdge = 2;

// The pixels of the edge strips that differ from the face, as "x,y" for the message.
QStringList InkAtTheEdges(const QImage &image)
{
    const QColor face = image.pixelColor(image.width() / 2, 1);
    QStringList ink;
    const auto check = [&](int x, int y) {
        if (image.pixelColor(x, y) != face)
            ink.append(QStringLiteral("%1,%2").arg(x).arg(y));
    };
    for (int y = kCornerRows; y < image.height() - kUnderlineRows; ++y)
        for (int x = 0; x < kEdge; ++x) {
            check(x, y);
            check(image.width() - 1 - x, y);
        }
    for (int y = 0; y < kEdge; ++y)
        for (int x = kCornerRows; x < image.width() - kCornerRows; ++x)
            check(x, y);
    return ink;
}

template <typename Button>
void ExpectEveryButtonFits(QWidget &window, int expectedButtons)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<Button *> buttons = window.findChildren<Button *>();
    EXPECT_EQ(buttons.size(), expectedButtons);
    for (Button *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage image = button->PaintToImage();
        ASSERT_EQ(image.size(), button->size());
        const QStringList ink = InkAtTheEdges(image);
        EXPECT_TRUE(ink.isEmpty()) << "drawn at the edge: " << ink.mid(0, 8).join(" ").toStdString();
    }
}

using MainWindowButtons = ViewerTest;

TEST_F(MainWindowButtons, CaptionsAndPicturesLieInsideTheirButtons)
{
    TForm1 &w = Open();
    // The panels' buttons ("X", Start Slideshow) are laid out once their panel shows.
    w.BtHistoryClick();
    w.BtFavoritesClick();
    w.BtSettingsClick();
    ExpectEveryButtonFits<lumo::CButton>(w, 19);
}

using EarlyWindowButtons = EarlyViewerTest;

TEST_F(EarlyWindowButtons, CaptionsAndPicturesLieInsideTheirButtons)
{
    early::TForm1 &w = Open();
    w.BtHistoryClick();
    w.BtFavoritesClick();
    ExpectEveryButtonFits<early::CButton>(w, 16);
}

} // namespace
