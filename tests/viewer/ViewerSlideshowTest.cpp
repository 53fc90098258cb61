// The slideshow through the real window: the pace asked for, the start and stop
// states, the pause after pointer movements, the idle reset, resume and the stop
// by a dead service.
#include <QCursor>
#include <QGuiApplication>
#include <QSignalSpy>

#include "platform/Cursor.h"
#include "platform/ModalResult.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;

namespace {

class SlideshowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        service->RoutePicture("img/a.png", testsvc::PngBytes(16, 12, 0x2080C0));
        ServeEveryPage("img/a.png");
        // A fake idle clock: the test says how long the desktop has been idle.
        environment.TickCount = [this] { return tick; };
        environment.LastInputTick = [this] { return lastInput; };
    }

    void TearDown() override
    {
        if (form && slideshow)
            Handle([&] { form->SwitchSlideshow(true); });
        ViewerTest::TearDown();
    }

    static bool PointerHidden()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return plat::CursorHidden() && cursor != nullptr && cursor->shape() == Qt::BlankCursor;
    }

    uint32_t tick = 100000;
    uint32_t lastInput = 100000;
};

TEST_F(SlideshowTest, ThePaceIsTheAnswerLessOneSecondAndLessFourWithTheGrid)
{
    const struct {
        const char *name;
        std::optional<QString> answer;
        bool grid;
        int interval; // 0: no show starts
        bool reported;
    } cases[] = {
        {"5 seconds", "5", false, 4000, false},
        {"5 seconds with the grid", "5", true, 1000, false},
        {"0 seconds", "0", false, 1000, false},
        {"1 second", "1", false, 1000, false},
        {"an empty answer means 5", "", false, 4000, false},
        {"cancel", std::nullopt, false, 0, false},
        {"too many digits", "99999999999", false, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 &w = Open();
        w.show();
        w.MultiView->setChecked(c.grid);
        reports.clear();
        AnswerPace(c.answer);
        Act([&] { return plat::Now([&] { w.CButton1Click(); }); });
        EXPECT_EQ(answerer.LastText().contains("Enter a value in seconds for each image to show"), true);
        EXPECT_EQ(slideshow, c.interval > 0);
        if (c.interval > 0) {
            EXPECT_EQ(w.ShowTimer->interval(), c.interval);
            EXPECT_TRUE(w.ShowTimer->isActive());
            Handle([&] { w.SwitchSlideshow(true); });
        }
        EXPECT_EQ(reports.size(), c.reported ? 1 : 0);
        ASSERT_TRUE(WaitIdle());
        form.reset();
    }
}

// From a normal or a maximised window alike, the show covers the screen, and after
// it the window is in the normal state at the size and place it had in that state.
TEST_F(SlideshowTest, StartingCoversTheScreenHidesThePointerAndShowsAPictureAtOnce)
{
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised ? "from a maximised window" : "from a normal window");
        TForm1 &w = Open();
        w.show();
        const QRect normal = w.geometry();
        if (maximised) {
            w.showMaximized();
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized() && w.geometry() != normal; }, 3000));
        }
        w.BtHistoryClick();
        w.BtSettingsClick();
        ASSERT_TRUE(StartShow("5"));
        EXPECT_TRUE(slideshow);
        EXPECT_TRUE(w.Hist->isHidden() && w.Favs->isHidden() && w.Settings->isHidden());
        EXPECT_TRUE(w.GenNewOnError->isChecked());
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(w.isFullScreen());
        EXPECT_TRUE(PointerHidden());
        EXPECT_EQ(History().size(), 1) << "the first picture is asked for at once";
        EXPECT_TRUE(w.ShowTimer->isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.hold->geometry() == w.rect(); }, 3000))
            << "the picture area covers the buttons";
        ASSERT_TRUE(WaitIdle());

        QTest::mouseClick(w.imgd, Qt::LeftButton);
        EXPECT_FALSE(slideshow);
        EXPECT_FALSE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(w.isFullScreen());
        EXPECT_FALSE(w.isMaximized()) << "the normal state";
        EXPECT_FALSE(PointerHidden());
        EXPECT_FALSE(w.ShowTimer->isActive());
        EXPECT_TRUE(w.ShowPause->isHidden());
        EXPECT_TRUE(w.Hist->isHidden() && w.Settings->isHidden()) << "the panels stay closed";
        EXPECT_TRUE(w.GenNewOnError->isChecked()) << "stays checked after the show";
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == normal; }, 3000))
            << "back to its normal place and size";
        EXPECT_NE(w.hold->geometry(), w.rect());
        form.reset();
    }
}

// The banner lies above the picture but under the information panel, the notice
// strip and the grid: over a single picture a click where it shows reaches it and
// resumes the show; the grid covers it, so there the click reaches a cell, which
// stops the show.
TEST_F(SlideshowTest, TwentySixMovementsPauseTheShowAndTheBannerResumesIt)
{
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "grid" : "single picture");
        TForm1 &w = Open();
        w.show();
        w.MultiView->setChecked(grid);
        ASSERT_TRUE(StartShow("30"));
        QWidget *pictures = grid ? static_cast<QWidget *>(w.MultV[2]) : w.imgd;
        ASSERT_TRUE(QTest::qWaitFor([&] { return pictures->width() > 40 && pictures->height() > 40; }, 2000));
        for (int move = 1; move < 26; ++move)
            w.PauseShow(pictures, {}, move, move);
        EXPECT_TRUE(w.ShowPause->isHidden());
        EXPECT_TRUE(w.ShowTimer->isActive());
        QTest::mouseMove(pictures, QPoint(40, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ShowPause->isHidden(); }, 2000)) << "the 26th movement pauses";
        EXPECT_EQ(w.ShowPause->geometry(), QRect(0, 0, w.iholdaa->width(), w.ShowPause->height()))
            << "the banner spans the top of the picture area";
        EXPECT_GT(w.ShowPause->height(), 6);
        EXPECT_FALSE(w.ShowTimer->isActive());
        EXPECT_FALSE(PointerHidden());
        EXPECT_TRUE(slideshow);

        // The click goes to whatever the window shows at the banner's middle.
        const QPoint middle = w.ShowPause->geometry().center();
        QWidget *under = w.iholdaa->childAt(middle);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under, grid ? static_cast<QWidget *>(w.MultV[2]) : w.ShowPause) << under->objectName().toStdString();
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(w.iholdaa, middle));
        ASSERT_TRUE(Settle());
        EXPECT_EQ(slideshow, !grid);
        if (!grid) {
            EXPECT_TRUE(w.ShowPause->isHidden());
            EXPECT_EQ(movecount, 0);
            EXPECT_TRUE(PointerHidden());
            EXPECT_TRUE(w.ShowTimer->isActive());
            ASSERT_TRUE(WaitIdle());
            Handle([&] { w.SwitchSlideshow(true); });
        }
        EXPECT_TRUE(w.ShowPause->isHidden());
        form.reset();
    }
}

// The banner's text takes the look's text colour at once: black in the light look,
// white in the dark one, on its own grey.
TEST_F(SlideshowTest, ThePauseBannersTextFollowsTheLookAtOnce)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(StartShow("30"));
    for (int move = 0; move < 26; ++move)
        w.PauseShow(w.imgd, {}, move, move);
    ASSERT_FALSE(w.ShowPause->isHidden());
    for (const bool darkLook : {false, true, false, true}) {
        SCOPED_TRACE(darkLook ? "to dark" : "to light");
        w.ChangeAppTheme(darkLook);
        // The right half holds "[CLICK TO RESUME]" only (the coloured symbols lead the text).
        const QRect right(w.ShowPause->width() / 2, 0, w.ShowPause->width() / 2, w.ShowPause->height());
        const QColor text = darkLook ? Qt::white : Qt::black, other = darkLook ? Qt::black : Qt::white;
        // The new look reaches the window's controls through the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shows(w.ShowPause->grab().toImage(), right, text); }, 2000));
        const QImage banner = w.ShowPause->grab().toImage();
        EXPECT_FALSE(Shows(banner, right, other));
        EXPECT_EQ(banner.pixelColor(right.right() - 1, 1), QColor(0x80, 0x80, 0x80)) << "the banner's grey";
    }
    w.ChangeAppTheme(false);
    ASSERT_TRUE(WaitIdle());
}

TEST_F(SlideshowTest, AnIdleGapOfMoreThanFiveSecondsRestartsTheCount)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(StartShow("30"));
    for (int move = 0; move < 20; ++move)
        w.PauseShow(w.imgd, {}, move, move);
    tick += 5000; // exactly five seconds idle: not yet more than five
    QSignalSpy housekeeping(w.Timer1, &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return housekeeping.count() >= 2; }, 2000)) << "the count was looked at";
    EXPECT_EQ(movecount, 20);
    tick += 1000;
    ASSERT_TRUE(QTest::qWaitFor([] { return movecount == 0; }, 2000));
    lastInput = tick;
    for (int move = 0; move < 20; ++move)
        w.PauseShow(w.imgd, {}, move, move);
    EXPECT_TRUE(w.ShowPause->isHidden()) << "slow, occasional movements never pause the show";
    ASSERT_TRUE(WaitIdle());
}

TEST_F(SlideshowTest, StoppingWhilePausedHidesTheBannerAndTheNextShowHidesThePointerAgain)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(StartShow("30"));
    for (int move = 0; move < 26; ++move)
        w.PauseShow(w.imgd, {}, move, move);
    ASSERT_FALSE(w.ShowPause->isHidden());
    Handle([&] { w.imgdClick(); });
    EXPECT_FALSE(slideshow);
    EXPECT_TRUE(w.ShowPause->isHidden());
    EXPECT_FALSE(PointerHidden());
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(StartShow("30"));
    EXPECT_TRUE(PointerHidden());
    ASSERT_TRUE(WaitIdle());
}

TEST_F(SlideshowTest, FiveFailedFetchesStopTheShowBeforeTheMessageWithOkOnly)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(StartShow("30"));
    ASSERT_TRUE(WaitIdle());
    service->SetPageFallback([](const QString &) { return testsvc::Reply(503, "busy"); });
    bool stoppedFirst = false;
    QStringList captions;
    answerer.Then([&](QWidget *modal) {
        stoppedFirst = !slideshow && !w.isFullScreen() && !PointerHidden() && !w.ShowTimer->isActive();
        for (auto *button : modal->findChildren<lumo::CButton *>())
            captions.append(button->Text());
        static_cast<QDialog *>(modal)->done(plat::mrOk);
    });
    EXPECT_FALSE(Act([&] { return w.ShowTimerTimer(); })) << "the step is cancelled";
    EXPECT_TRUE(stoppedFirst);
    EXPECT_TRUE(answerer.LastText().contains("We can not connect to the lightshot servers. The slideshow has been stopped."));
    EXPECT_EQ(captions, QStringList{"Ok"});
    EXPECT_FALSE(slideshow);
    EXPECT_FALSE(w.ShowTimer->isActive());
}

} // namespace
