// The slideshow as a desktop shows it: under an X server of its own (xvfb-run) with
// openbox managing the windows, on the X11 platform. The show's window is full
// screen for the window manager with the grid as with a single picture, and after
// the show it has its frame back, in the normal state at its normal size.
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include "tests/desktop/X11Window.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;

namespace {

const QString kFullScreen = QStringLiteral("_NET_WM_STATE_FULLSCREEN");
const QString kMaximised = QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT");
constexpr int kWindowManagerWaitMs = 10000;
// On a busy machine openbox takes seconds to start, and to frame and show a window.
constexpr int kWindowManagerStartMs = 60000;
constexpr int kFirstExposeMs = 30000;

class SlideshowOnTheDesktop : public ViewerTest {
protected:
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

    static QString StartedMarker() { return started->filePath(QStringLiteral("openbox-started")); }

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
        service->RoutePicture("img/a.png", testsvc::PngBytes(16, 12, 0x2080C0));
        ServeEveryPage("img/a.png");
    }

    void TearDown() override
    {
        if (form && slideshow)
            Handle([&] { form->SwitchSlideshow(true); });
        ViewerTest::TearDown();
    }

    QStringList State() const { return x11test::NetWmState(form->winId()); }

    // Framed by the window manager (and maximised by it when asked).
    bool Managed(bool maximised) const
    {
        return form->frameGeometry() != form->geometry() && State().contains(kMaximised) == maximised;
    }

    static QProcess *windowManager;
    static QTemporaryDir *started;
};

QProcess *SlideshowOnTheDesktop::windowManager = nullptr;
QTemporaryDir *SlideshowOnTheDesktop::started = nullptr;

TEST_F(SlideshowOnTheDesktop, BothViewsCoverTheScreenAndTheWindowComesBackAfterTheShow)
{
    const struct {
        const char *name;
        bool grid, maximised;
    } cases[] = {
        {"single picture", false, false},
        {"grid", true, false},
        {"grid from a maximised window", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 &w = Open();
        w.MultiView->setChecked(c.grid);
        c.maximised ? w.showMaximized() : w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kFirstExposeMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Managed(c.maximised); }, kWindowManagerWaitMs))
            << State().join(' ').toStdString();
        const QRect normal = w.normalGeometry();
        const QRect screen = w.screen()->geometry();

        ASSERT_TRUE(StartShow("30"));
        ASSERT_TRUE(slideshow);
        EXPECT_TRUE(QTest::qWaitFor([&] { return State().contains(kFullScreen) && w.geometry() == screen; },
                                    kWindowManagerWaitMs))
            << State().join(' ').toStdString() << " at " << w.geometry().width() << "x" << w.geometry().height();
        EXPECT_EQ(w.frameGeometry(), w.geometry()) << "no frame";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.hold->geometry() == w.rect(); }, kWindowManagerWaitMs));
        QWidget *pictures = c.grid ? static_cast<QWidget *>(w.MultiViewList) : w.imgd;
        EXPECT_FALSE(pictures->isHidden());
        EXPECT_EQ(pictures->size(), w.iholdaa->size()) << "the pictures fill the screen";
        ASSERT_TRUE(WaitIdle());

        c.grid ? Act([&] { return w.MultVClick(w.MultV[1]); }) : Handle([&] { w.imgdClick(); });
        EXPECT_FALSE(slideshow);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Managed(false) && !State().contains(kFullScreen) && w.geometry() == normal; },
                                    kWindowManagerWaitMs))
            << State().join(' ').toStdString() << " at " << w.geometry().x() << "," << w.geometry().y() << " "
            << w.geometry().width() << "x" << w.geometry().height() << " normal " << normal.x() << "," << normal.y();
        form.reset();
    }
}

} // namespace
