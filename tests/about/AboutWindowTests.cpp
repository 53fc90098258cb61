/*
 * Checks the About window as constructed (size, texts, fonts, logo, close button), then shown over
 * a main window, then under a style switch. The AboutOverMain fixture supplies a visible main
 * window and computes the expected position from both frames, which the placement tests compare
 * with the real one. Pending events are processed after the main window is shown or moved, so that
 * its geometry has settled before About is placed over it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QPixmap>
#include <QTest>

#include "app/about/About_u.h"
#include "platform/StyleManager.h"

using namespace current;

using namespace lumo;

namespace {

struct AboutOverMain : ::testing::Test {
    void SetUp() override
    {
        main.setGeometry(100, 80, 857, 600);
        main.show();
        QApplication::processEvents();
    }
    // Where the About window's frame must stand: centred on main's frame, halves truncated.
    QPoint Centred() const
    {
        const QRect m = main.frameGeometry();
        const QSize a = about.frameGeometry().size();
        return QPoint(m.left() + m.width() / 2 - a.width() / 2, m.top() + m.height() / 2 - a.height() / 2);
    }
    // Declared before about, so about is destroyed first.
    QWidget main;
    TAboutF about;
};

} // namespace

TEST(AboutWindow, SizeCaptionAndTexts)
{
    TAboutF about;
    EXPECT_EQ(about.size(), QSize(537, 252));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Glimmora"));
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Glimmora"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("Version 1.1"));
    EXPECT_EQ(about.Label4->text(), QStringLiteral("Disclaimer: The image database pulled from this program is very "
                                                   "old and any private information found is long outdated."));
    EXPECT_EQ(about.Label1->pos(), QPoint(112, 32));
    EXPECT_EQ(about.Label2->pos(), QPoint(112, 67));
    EXPECT_EQ(about.Label3->pos(), QPoint(24, 123));
    EXPECT_EQ(about.Label4->geometry(), QRect(24, 153, 313, 56));
    EXPECT_TRUE(about.Label4->wordWrap());
    // QFontInfo reports the font really chosen after matching, not just the size that was asked
    // for.
    EXPECT_EQ(QFontInfo(about.Label1->font()).pixelSize(), 24);
    EXPECT_EQ(QFontInfo(about.Label2->font()).pixelSize(), 16);
    EXPECT_EQ(QFontInfo(about.Label3->font()).pixelSize(), 13);
    EXPECT_EQ(QFontInfo(about.Label4->font()).pixelSize(), 11);
    // Constructing the window must not show it; that is left to ShowOver.
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutWindow, LogoIsATransparentPngScaledIntoItsBox)
{
    const QImage logo(QStringLiteral(":/about/logo.png"));
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(500, 500));
    EXPECT_TRUE(logo.hasAlphaChannel());
    // Having an alpha channel does not prove that it is used, so two opposite corners must be
    // fully transparent.
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(logo.pixel(499, 499)), 0);
    TAboutF about;
    EXPECT_EQ(about.Image1->geometry(), QRect(24, 24, 73, 73));
    // The pixmap itself must be 73 x 73, not the 500 x 500 picture squeezed in when painted.
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(73, 73));
}

TEST(AboutWindow, CloseButtonAsStored)
{
    TAboutF about;
    const CButton *b = about.BtExit;
    EXPECT_EQ(b->geometry(), QRect(420, 204, 101, 40));
    EXPECT_EQ(b->Text(), QStringLiteral("Close"));
    EXPECT_EQ(b->ButtonIcon(), cicNo);
    EXPECT_EQ(b->UseAccentColor(), acNone);
    EXPECT_EQ(b->Colors()->Leave(), plat::clRed);
    // In 0x00BBGGRR order this is full red with green and blue at 37, a lighter red than Leave;
    // Down is a darker one, with red at C4.
    EXPECT_EQ(b->Colors()->Enter(), 0x3737FF);
    EXPECT_EQ(b->Colors()->Down(), 0x0000C4);
    EXPECT_EQ(b->TextColors()->Down(), 0xFAFAFA);
    EXPECT_EQ(b->Font().Name, QStringLiteral("Segoe UI Semibold"));
    EXPECT_EQ(b->Font().Height, -16);
    EXPECT_EQ(b->Preset()->Kind(), cbprCustom);
    EXPECT_TRUE(b->Preset()->ApplyOnce());
    EXPECT_FALSE(b->RoundTransparent());
    EXPECT_FALSE(b->UnderLine()->UnderLineRound());
    EXPECT_EQ(b->Animations()->PAShrinkAmount(), 3);
    EXPECT_TRUE(b->Pen()->FormSyncedColor());
    EXPECT_EQ(b->ModalResult(), plat::mrNone);
}

TEST_F(AboutOverMain, ShownCentredAndMovedAlongWithTheMainWindow)
{
    about.ShowOver(&main);
    QApplication::processEvents();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.frameGeometry().topLeft(), Centred());

    main.move(400, 300);
    QApplication::processEvents();
    // About is still visible here, so a repeated ShowOver has to move it and not merely show it.
    about.ShowOver(&main);
    QApplication::processEvents();
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.frameGeometry().topLeft(), Centred());
    // The same place in plain numbers: 400 + 428 - 268 = 560 and 300 + 300 - 126 = 474. These are
    // sizes without frame borders, whereas Centred() measures the frames.
    EXPECT_EQ(about.frameGeometry().topLeft(), QPoint(400 + 857 / 2 - 537 / 2, 300 + 600 / 2 - 252 / 2));
}

TEST_F(AboutOverMain, CloseButtonOnlyHidesTheWindow)
{
    about.ShowOver(&main);
    QApplication::processEvents();
    QTest::mouseClick(about.BtExit, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(main.isVisible());
    about.ShowOver(&main); // the same window comes back
    EXPECT_TRUE(about.isVisible());
    about.close();
    EXPECT_FALSE(about.isVisible());
    // The window is a member of the fixture, so deleting itself on close would destroy it twice.
    EXPECT_FALSE(about.testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(AboutOverMain, NotClampedToTheScreen)
{
    // Puts the expected left edge at -700 + 428 - 268 = -540 when frames have no borders, so a
    // position pulled back onto the screen would fail.
    main.move(-700, -500);
    QApplication::processEvents();
    about.ShowOver(&main);
    EXPECT_EQ(about.frameGeometry().topLeft(), Centred());
    EXPECT_LT(about.x(), 0);
}

TEST(AboutWindow, WindowColourFollowsTheStyle)
{
    TAboutF about;
    // Reads the palette afresh on each call, so one About window is followed through both
    // switches.
    const auto windowColour = [&] { return plat::FromQColor(about.palette().color(QPalette::Window)); };
    EXPECT_EQ(windowColour(), plat::ColorToRGB(plat::clBtnFace));
    ASSERT_TRUE(plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows10Dark));
    EXPECT_EQ(windowColour(), plat::TStyleManager::StyleColorRGB(plat::clBtnFace));
    // Without this the test would also pass if the dark style left the button face colour
    // unchanged.
    EXPECT_NE(windowColour(), plat::ColorToRGB(plat::clBtnFace));
    // The style belongs to the whole process; left dark, it would carry over into tests that run
    // later.
    plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
    EXPECT_EQ(windowColour(), plat::ColorToRGB(plat::clBtnFace));
}
