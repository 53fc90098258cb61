#pragma once
// The real window as a desktop shows it: under an X server of its own (xvfb-run)
// with openbox managing the windows, on the X11 platform. openbox starts once per
// suite; every test starts when it manages windows.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/desktop/X11Window.h"
#include "tests/viewer/ViewerFixture.h"

class DesktopTest : public ViewerTest {
protected:
    // On a busy machine openbox takes seconds to start, and to frame, show and change
    // a window: the waits end as soon as what they wait for holds, these only bound them.
    static constexpr int kWindowManagerWaitMs = 30000;
    static constexpr int kWindowManagerStartMs = 60000;
    static constexpr int kFirstExposeMs = 30000;

    static void SetUpTestSuite()
    {
        ViewerTest::SetUpTestSuite();
        // openbox claims the screen early in its start; a window asked to show before
        // that start is over may never be mapped. It runs the start-up command once
        // it is ready.
        started = new QTemporaryDir;
        windowManager = new QProcess;
        windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager->start(QStringLiteral("openbox"),
                             {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                              QStringLiteral("touch '%1'").arg(StartedMarker())});
    }

    static void TearDownTestSuite()
    {
        windowManager->terminate();
        if (!windowManager->waitForFinished(5000))
            windowManager->kill();
        delete windowManager;
        windowManager = nullptr;
        delete started;
        started = nullptr;
        ViewerTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "runs on the X11 platform";
        ASSERT_TRUE(windowManager->waitForStarted(kWindowManagerWaitMs))
            << "openbox does not start (scripts/install-deps.sh installs it): "
            << windowManager->errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(StartedMarker()); }, kWindowManagerStartMs))
            << "openbox did not finish its start";
        ASSERT_TRUE(x11test::WindowManagerRuns()) << "openbox manages no windows";
    }

    // Shows the window and waits until it is on the screen in openbox's frame.
    static bool ShowFramed(QWidget &window)
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window, kFirstExposeMs) &&
               QTest::qWaitFor([&window] { return window.frameGeometry() != window.geometry(); },
                               kWindowManagerWaitMs);
    }

private:
    static QString StartedMarker() { return started->filePath(QStringLiteral("openbox-started")); }

    static inline QProcess *windowManager = nullptr;
    static inline QTemporaryDir *started = nullptr;
};
