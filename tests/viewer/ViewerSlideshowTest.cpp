// The slideshow through the real window: the pace asked for, the start and stop
// states, the pause after pointer movements, the idle reset, resume and the stop
// by a dead service.
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

#include "platform/Cursor.h"
#include "platform/ModalResult.h"
#include "platform/SystemInfo.h"
#include "tests/viewer/ViewerFixture.h"

namespace {

class SlideshowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        service->RoutePicture("img/a.png", testsvc::PngBytes(16, 12, 0x2080C0));
        ServeEveryPage("img/a.png");
        // A fake idle clock: the test says how long the desktop has been idle.
        plat::SetTickSource([this] { return tick; });
        plat::SetLastInputSource([this] { return lastInput; });
    }

    void TearDown() override
    {
        if (form && slideshow)
            Handle([&] { form->SwitchSlideshow(true); });
        ViewerTest::TearDown();
        plat::SetTickSource(nullptr);
        plat::SetLastInputSource(nullptr);
    }

    // Answers the pace question with text and OK, or cancels it.
    void AnswerPace(const std::optional<QString> &text)
    {
        answerer.Then([text](QWidget *modal) {
            auto *dialog = static_cast<QDialog *>(modal);
            if (!text) {
                dialog->done(plat::mrCancel);
                return;
            }
            modal->findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(*text);
            for (auto *button : modal->findChildren<lumo::CButton *>())
                if (button->ModalResult() == plat::mrOk)
                    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        });
    }

    bool StartShow(const QString &seconds)
    {
        AnswerPace(seconds);
        return Handle([&] { form->CButton1Click(); });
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
        Handle([&] { w.CButton1Click(); });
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

TEST_F(SlideshowTest, StartingCoversTheScreenHidesThePointerAndShowsAPictureAtOnce)
{
    TForm1 &w = Open();
    w.show();
    const QRect before = w.geometry();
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
    EXPECT_FALSE(PointerHidden());
    EXPECT_FALSE(w.ShowTimer->isActive());
    EXPECT_TRUE(w.ShowPause->isHidden());
    EXPECT_TRUE(w.Hist->isHidden() && w.Settings->isHidden()) << "the panels stay closed";
    EXPECT_TRUE(w.GenNewOnError->isChecked()) << "stays checked after the show";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == before; }, 3000)) << "back to its place and size";
    EXPECT_NE(w.hold->geometry(), w.rect());
}

TEST_F(SlideshowTest, TwentySixMovementsPauseTheShowAndTheBannerResumesIt)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(StartShow("30"));
    for (int move = 1; move < 26; ++move)
        w.PauseShow(w.imgd, {}, move, move);
    EXPECT_TRUE(w.ShowPause->isHidden());
    EXPECT_TRUE(w.ShowTimer->isActive());
    QTest::mouseMove(w.imgd, QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ShowPause->isHidden(); }, 2000)) << "the 26th movement pauses";
    EXPECT_EQ(w.ShowPause->geometry(), QRect(0, 0, w.iholdaa->width(), w.ShowPause->height()))
        << "the banner spans the top of the picture area";
    EXPECT_GT(w.ShowPause->height(), 6);
    EXPECT_FALSE(w.ShowTimer->isActive());
    EXPECT_FALSE(PointerHidden());
    EXPECT_TRUE(slideshow);

    QTest::mouseClick(w.ShowPause, Qt::LeftButton);
    EXPECT_TRUE(w.ShowPause->isHidden());
    EXPECT_EQ(movecount, 0);
    EXPECT_TRUE(PointerHidden());
    EXPECT_TRUE(w.ShowTimer->isActive());
    EXPECT_TRUE(slideshow);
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
    EXPECT_FALSE(Handle([&] { w.ShowTimerTimer(); })) << "the step is cancelled";
    EXPECT_TRUE(stoppedFirst);
    EXPECT_TRUE(answerer.LastText().contains("We can not connect to the lightshot servers. The slideshow has been stopped."));
    EXPECT_EQ(captions, QStringList{"Ok"});
    EXPECT_FALSE(slideshow);
    EXPECT_FALSE(w.ShowTimer->isActive());
}

} // namespace
