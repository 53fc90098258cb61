// The earlier About window: its layout, the Close button's colours, hiding, and
// the centring over the main window.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "early/about/About_u.h"

using namespace early;

namespace {

plat::TColor At(const QImage &image, int x, int y) { return plat::FromQColor(image.pixelColor(x, y)); }

TEST(EarlyAboutWindow, LayoutAndLogo)
{
    TAboutF about;
    EXPECT_EQ(about.size(), QSize(537, 252));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Glimmora"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("Version 1.1"));
    EXPECT_EQ(about.Label4->geometry(), QRect(24, 153, 313, 56));
    EXPECT_EQ(about.BtExit->geometry(), QRect(420, 204, 101, 40));
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_FALSE(about.isVisible());
}

TEST(EarlyAboutWindow, CloseButtonColoursOfTheEarlierEdition)
{
    TAboutF about;
    CButton *button = about.BtExit;
    EXPECT_EQ(button->Text(), QStringLiteral("Close"));
    EXPECT_EQ(button->ButtonIcon(), cicNo);
    // Without the fade, a paint right after SetState shows the final colour of that state and not
    // a frame in between.
    button->Animations()->SetFadeAnimation(false);
    QImage image = button->PaintToImage();
    EXPECT_EQ(At(image, 3, 3), plat::clRed);
    // 40 / 50 * 6 = 4.8 is cut to 4, so the underline fills rows 36 to 39 and row 35 is still
    // face.
    EXPECT_EQ(At(image, 50, 36), plat::TColor(0x0000D7)); // square underline: Trunc(40 / 50 * 6) = 4 rows
    EXPECT_EQ(At(image, 50, 35), plat::clRed);
    button->SetState(mbsEnter);
    // Hover adds 40 to each channel of 0x0000FF: red stays at 255, green and blue become 0x28.
    // Pressing subtracts 40, which leaves red at 0xD7.
    EXPECT_EQ(At(button->PaintToImage(), 3, 3), plat::TColor(0x2828FF));
    button->SetState(mbsDown);
    EXPECT_EQ(At(button->PaintToImage(), 3, 3), plat::TColor(0x0000D7));
}

TEST(EarlyAboutWindow, ShowsCentredOverTheMainWindowAndCloseHides)
{
    QWidget main;
    main.setGeometry(100, 80, 857, 600);
    main.show();
    TAboutF about;
    // ShowOver returns while the window is still open, so the test can go on to measure and click
    // it.
    about.ShowOver(&main);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QRect m = main.frameGeometry();
    const QSize a = about.frameGeometry().size();
    // Each size is halved on its own, rounding down. Without frames the corner would be (100 + 428
    // - 268, 80 + 300 - 126) = (260, 254).
    EXPECT_EQ(about.frameGeometry().topLeft(),
              QPoint(m.left() + m.width() / 2 - a.width() / 2, m.top() + m.height() / 2 - a.height() / 2));
    about.BtExit->Click();
    EXPECT_FALSE(about.isVisible());
    about.ShowOver(&main);
    EXPECT_TRUE(about.isVisible());
}

} // namespace
