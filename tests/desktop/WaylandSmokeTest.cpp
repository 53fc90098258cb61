// The program on a Wayland compositor: weston's headless backend with the pixman
// renderer, started by wayland_smoke.sh, which runs this test with the Wayland
// platform. The window is set up as the program's entry does (the same start-up
// steps and SIGTERM handling), against the loopback HTTPS service; it is driven
// through its own buttons, and what the compositor shows is read back with
// weston's screenshooter.
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QWindow>

#include <csignal>
#include <unistd.h>

#include "app/Startup.h"
#include "app/about/About_u.h"
#include "platform/Cursor.h"
#include "platform/DesktopIdle.h"
#include "platform/FontAnswers.h"
#include "tests/viewer/ViewerFixture.h"
#include "viewer/SignalCloser.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

constexpr unsigned kPictureRgb = 0x2E8B57;
constexpr int kWaitMs = 20000;

// What the compositor shows on its output right now; a null image, and the reason
// in lastShotError, when weston-screenshooter fails.
QString lastShotError;
QImage Screenshot()
{
    QTemporaryDir dir;
    QProcess shooter;
    shooter.setWorkingDirectory(dir.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(kWaitMs) || shooter.exitCode() != 0) {
        lastShotError = "weston-screenshooter: " + shooter.errorString() + " " + shooter.readAllStandardError();
        return {};
    }
    const QStringList shots = QDir(dir.path()).entryList({QStringLiteral("*.png")});
    if (shots.size() != 1) {
        lastShotError = QStringLiteral("weston-screenshooter wrote %1 pictures").arg(shots.size());
        return {};
    }
    return QImage(dir.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

int PixelsOf(const QImage &image, unsigned rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == rgb ? 1 : 0;
    return count;
}

// Share of the pixels two pictures of one size have alike.
double Alike(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += (a.pixel(x, y) & 0xFFFFFF) == (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return double(same) / (a.width() * a.height());
}

class WaylandSmoke : public ViewerTest {
protected:
    plat::TFontAnswers fontAnswers; // kept while the window runs, as the program keeps its own

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"))
            << "run by wayland_smoke.sh, under a Wayland compositor";
        ViewerTest::SetUp();
        current::SetIdentity();
        current::PrepareApplication(fontAnswers);
        service->RoutePicture("img/picture.png", testsvc::PngBytes(640, 400, kPictureRgb));
        ServeEveryPage("img/picture.png");
    }

    // Starts the show with a pace of 30 seconds through the pace dialog.
    void StartShow()
    {
        answerer.Then([](QWidget *modal) {
            modal->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("30"));
            for (auto *button : modal->findChildren<lumo::CButton *>())
                if (button->ModalResult() == plat::mrOk)
                    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        });
        ASSERT_TRUE(Act([this] { return plat::Now([this] { form->CButton1Click(); }); }));
    }
};

TEST_F(WaylandSmoke, ShowsAPictureRunsTheShowFullScreenAndSavesTheListsOnSigterm)
{
    TForm1 &window = Open();
    Form1 = &window;
    glim::TSignalCloser closer(&window);
    std::unique_ptr<TAboutF> about;
    current::ShowMainWindow(window, about);
    plat::WatchDesktopIdle();

    // Mapped: the compositor configured the window and shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }, kWaitMs));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.lumorasoftware.Glimmora"))
        << "the compositor finds the window's icon through the desktop entry of this id";

    QTest::mouseClick(window.BtGen, Qt::LeftButton);
    ASSERT_TRUE(WaitIdle(kWaitMs));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->size(), QSize(640, 400));
    EXPECT_TRUE(window.InfoPn->isHidden()) << "the picture is shown, no failure";
    const QString code = currentid;
    ASSERT_EQ(code.size(), 6);
    // The compositor draws the window's frame with the picture in it.
    EXPECT_TRUE(QTest::qWaitFor([] { return PixelsOf(Screenshot(), kPictureRgb) > 20000; }, kWaitMs))
        << lastShotError.toStdString();

    StartShow();
    ASSERT_TRUE(slideshow);
    ASSERT_TRUE(WaitIdle(kWaitMs));
    const QRect output = window.screen()->geometry();
    // Full screen is the compositor's answer: it sizes the window to its output.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen() && window.size() == output.size(); }, kWaitMs))
        << "window " << window.width() << "x" << window.height() << ", output " << output.width() << "x"
        << output.height();
    EXPECT_TRUE(plat::CursorHidden());
    // The output shows the program's own drawing of the show and nothing else.
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            if ((drawn.pixel(drawn.width() / 2, drawn.height() / 2) & 0xFFFFFF) != kPictureRgb)
                return false; // the show's first picture is still on its way
            shot = Screenshot();
            return Alike(shot, drawn) > 0.999;
        },
        kWaitMs))
        << "screenshot " << shot.width() << "x" << shot.height() << " " << lastShotError.toStdString();
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF, kPictureRgb);

    window.FavBTClick();
    const QStringList history = History();
    ASSERT_EQ(history.size(), 2) << "one picture from Generate, one from the show's start";
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kWaitMs)) << "SIGTERM closes the window";
    EXPECT_EQ(FileBytes("history.dat"), (history.join("\r\n") + "\r\n").toLatin1());
    EXPECT_EQ(FileBytes("favlist.dat"), (currentid + "\r\n").toLatin1());
    AboutF = nullptr;
    Form1 = nullptr;
}

} // namespace
