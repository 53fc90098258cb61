// The program's window icon is set after the main window is already on the screen:
// it must still reach that window.
#include <QApplication>
#include <QIcon>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/Startup.h"

TEST(StartupTest, TheIconSetAfterTheFirstFrameReachesTheShownWindow)
{
    QApplication::setWindowIcon(QIcon());
    QWidget window;
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.windowHandle()->icon().isNull());

    current::SetApplicationIcon();

    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowHandle()->icon().isNull()) << "the window on the screen keeps no icon";
    EXPECT_FALSE(window.windowIcon().pixmap(48, 48).isNull());
}
