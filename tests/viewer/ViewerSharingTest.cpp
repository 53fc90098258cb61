// Save, favorite Save, Web and Copy through the real window, the notification
// strip's timing, and the guard that refuses them while the grid is shown.
#include <QElapsedTimer>

#include "viewer/ImageLoader.h"
#include "platform/ModalResult.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// Drives the viewer's share actions against a test service that serves one picture and one page
// naming it, then judges them by what they leave behind: bytes in a temporary Downloads folder,
// addresses recorded in copied and opened, and the text on the notice strip. Several tests set the
// global currentid by hand, so that an action has an id to work on without generating a picture
// first. Handlers that fetch are awaited through Act or Settle before their results are checked. A
// table test at the end checks the suffix rule for saved files without a window.
class SharingTest : public ViewerTest {
protected:
    // The base setup comes first because the routes below go onto the fixture's service. The
    // failure test calls this again between its cases to put back routes that a case has replaced,
    // so it must stay repeatable.
    void SetUp() override
    {
        ViewerTest::SetUp();
        UseDownloadsFolder(home, Downloads());
        picture = testsvc::PngBytes(12, 9, 0x00AA00);
        service->RoutePicture("img/shot.png", picture);
        service->RoutePage("abc123", PictureUrl("img/shot.png"));
    }

    QString Downloads() const { return home.path() + "/dl"; }

    // A file that cannot be opened gives "<missing>" rather than empty bytes, so a comparison can
    // tell an absent file from an empty one.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Uses isHidden(), which reports the strip's own hidden flag, and not isVisible(), which would
    // be false for every child of a window that was never shown. Several tests here never show the
    // window.
    QString Notice() const { return form->Notif->isHidden() ? "<hidden>" : form->ai_1->text() + "|" + form->ai_2->text(); }

    QTemporaryDir home;
    QByteArray picture;
};

const QString kSaved = "Saved!|The file was saved to your downloads folder!";
const QString kNotSaved = "A problem occured!|The file could not be saved to your downloads folder!";

TEST_F(SharingTest, SaveWritesThePictureIntoDownloadsAndReplacesAnEarlierCopy)
{
    TForm1 &w = Open();
    w.show();
    currentid = "abc123";
    // The name is "img-", the id and the suffix taken from the picture's address: abc123 with
    // img/shot.png gives img-abc123.png.
    const QString target = Downloads() + "/img-abc123.png";
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that must be replaced entirely");
    }
    QTest::mouseClick(w.BtSave, Qt::LeftButton);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Notice(), kSaved);
    EXPECT_EQ(Read(target), picture);
    EXPECT_EQ(QDir(Downloads()).entryList(QDir::Files), QStringList{"img-abc123.png"}) << "no temporary leftovers";
}

TEST_F(SharingTest, SaveFailuresShowTheFailureNoticeAndLeaveNoFile)
{
    // Each case breaks a different stage: the picture fetch, the target folder, finding the
    // address in the page, and the suffix. For img/shot.p/g the text after the last full stop is
    // "p/g", whose slash must not get into a file name.
    const struct {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"the picture is refused by the server", [] { service->Route("img/shot.png", testsvc::Reply(404, "gone")); }},
        {"the Downloads folder does not exist", [this] { QDir(Downloads()).removeRecursively(); }},
        {"the page names no picture", [] { service->Route("abc123", testsvc::Reply(200, "<html/>")); }},
        {"the address's extension carries a path",
         [this] { service->RoutePage("abc123", PictureUrl("img/shot.p/g")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        TForm1 &w = Open();
        currentid = "abc123";
        Act([&] { return w.BtSaveClick(); });
        EXPECT_EQ(Notice(), kNotSaved);
        // The whole message fits; the strip widens to the left, its right edge
        // where a notice of short texts has it.
        EXPECT_GE(w.ai_2->width(), w.ai_2->sizeHint().width());
        EXPECT_GE(w.Notif->width(), 257);
        // Taken while the long message is up. The short text then has to bring the width back to
        // 257 without moving this edge, which shows that the extra width had been added on the
        // left.
        const int rightEdge = w.Notif->geometry().right();
        w.TextOutputCanv("Hey!", "Short");
        EXPECT_EQ(w.Notif->width(), 257);
        EXPECT_EQ(w.Notif->geometry().right(), rightEdge);
        // Hidden files are listed too, so a partial download under a dot name would also be
        // caught. A folder that does not exist lists as empty.
        EXPECT_TRUE(QDir(Downloads()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // The window goes before the state it was working with is rebuilt. The folder is made
        // again because one case deletes it, and SetUp restores the page and picture routes for
        // the next case.
        form.reset();
        QDir().mkpath(Downloads());
        SetUp();
    }
}

// The strip stands at 305, 46 of the picture area's inner panel at the design size
// and keeps its distance from that panel's right edge.
TEST_F(SharingTest, NotificationStripKeepsItsPlaceFromTheRight)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The coordinates below hold at this size only, so a different starting size stops the test
    // here.
    ASSERT_EQ(w.size(), QSize(862, 438));
    w.TextOutputCanv("Saved!", "The file was saved to your downloads folder!");
    w.TimeOutNotif->stop(); // the strip stays while the window is resized
    EXPECT_EQ(w.Notif->geometry(), QRect(305, 46, 257, 54));
    w.resize(962, 438);
    // The window grew by 962 - 862 = 100 pixels, so the strip moves from 305 to 405. The new
    // layout may arrive through the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Notif->x() == 405; }, 5000)) << w.Notif->x();
    w.Hist->show(); // a side panel narrows the inner panel by its 220 pixels
    // 405 - 220 = 185, measured inside the inner panel.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Notif->x() == 185; }, 5000)) << w.Notif->x();
    EXPECT_EQ(w.Notif->y(), 46);
}

TEST_F(SharingTest, SaveOfAFavoriteAppendsThePicturesExtensionToTheChosenName)
{
    TForm1 &w = Open();
    // The first entry has no page of its own on the service, so saving row 0 instead of the
    // selected row 1 would not produce the picture.
    w.favlist->addItems({"zzzzzz", "abc123"});
    w.favlist->SetItemIndex(1);
    QString filterSeen;
    // Stands in for the file dialog: it records the filter it is given and returns the chosen
    // path. An empty string, as in the cancel test, means the user cancelled.
    saveAs = [&](const QString &filter) {
        filterSeen = filter;
        return Downloads() + "/mine.png";
    };
    w.MenuItem4->trigger();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(filterSeen, "Portable Network Graphics (*.png)") << "the dialog's form of the window's filter";
    EXPECT_EQ(Notice(), "Image saved!|The image was sucessfuly saved!");
    // The suffix is added even though the chosen name already ends in it: mine.png becomes
    // mine.png.png.
    EXPECT_EQ(Read(Downloads() + "/mine.png.png"), picture);

    // A failed download: the other notice, and the existing file stays as it was.
    service->Route("img/shot.png", testsvc::Reply(500));
    w.MenuItem4->trigger();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Notice(), "Error|Could not save");
    EXPECT_EQ(Read(Downloads() + "/mine.png.png"), picture);
}

TEST_F(SharingTest, CancellingTheFavoriteSaveDialogSavesNothingAndShowsNoNotice)
{
    TForm1 &w = Open();
    w.favlist->addItem("abc123");
    int asked = 0;
    saveAs = [&](const QString &) {
        ++asked;
        return QString();
    };
    // Nothing is selected yet, so the action has to end before the dialog. The second trigger,
    // with row 0 selected, reaches the dialog and ends on its empty answer.
    w.MenuItem4->trigger();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(asked, 0) << "without a selection nothing is asked";
    w.favlist->SetItemIndex(0);
    w.MenuItem4->trigger();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Notice(), "<hidden>");
    EXPECT_TRUE(QDir(Downloads()).entryList(QDir::Files).isEmpty());
}

TEST_F(SharingTest, CopyPutsThePageAddressAndWebOpensThePictureAddress)
{
    TForm1 &w = Open();
    w.show();
    currentid = "abc123";
    // No picture was generated in this test, so the buttons are enabled by hand; a mouse click on
    // a disabled button would do nothing.
    w.BtCopy->setEnabled(true);
    w.BtWeb->setEnabled(true);
    const int fetches = service->TotalHits();
    QTest::mouseClick(w.BtCopy, Qt::LeftButton);
    EXPECT_EQ(copied, QStringList{service->BaseUrl() + "abc123"});
    EXPECT_EQ(service->TotalHits(), fetches) << "Copy fetches no page";
    QTest::mouseClick(w.BtWeb, Qt::LeftButton);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(PictureUrl("img/shot.png"))});

    // An address that is not a web address is never handed on.
    service->Route("abc123", testsvc::Reply(200, testsvc::PageFor("file:///etc/passwd")));
    // The count stays at 1, the entry from the click above, because the page now names a file:
    // address.
    Act([&] { return w.BtWebClick(); });
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(SharingTest, WhileTheGridIsShownTheActionsAskForAPickAndChangeNothing)
{
    TForm1 &w = Open();
    currentid = "abc123";
    w.MultiViewList->show();
    // Save and Web return tasks, while Copy and Favorite are plain calls. plat::Now wraps those
    // two so that one loop can run all four through Act.
    const std::function<plat::TTask()> actions[] = {[&] { return w.BtSaveClick(); }, [&] { return w.BtWebClick(); },
                                                    [&] { return plat::Now([&] { w.BtCopyClick(); }); },
                                                    [&] { return plat::Now([&] { w.FavBTClick(); }); }};
    for (const auto &action : actions) {
        // One answer is queued ahead of each action, because the action opens a modal message that
        // has to be answered before Act can finish. Four actions therefore give four messages
        // seen.
        answerer.ThenResult(plat::mrOk);
        Act(action);
    }
    EXPECT_EQ(answerer.Seen(), 4);
    EXPECT_TRUE(answerer.LastText().contains("Click the wanted image"));
    EXPECT_TRUE(answerer.LastText().contains("Please select one of the images by clicking on it!"));
    EXPECT_EQ(service->TotalHits(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(w.favlist->count(), 0);
    EXPECT_EQ(Notice(), "<hidden>");
    EXPECT_TRUE(QDir(Downloads()).entryList(QDir::Files).isEmpty());
}

TEST_F(SharingTest, ASecondNoticeReplacesTheTextButKeepsTheFirstNoticesPeriod)
{
    TForm1 &w = Open();
    Handle([&] { w.TimeOutNotifTimer(); }); // the first tick after start stops the timer
    ASSERT_FALSE(w.TimeOutNotif->isActive());
    w.TextOutputCanv("one", "first");
    // The period is two seconds, so this is a little under 2000; the bound of 1500 leaves room for
    // a slow machine.
    const int firstRemaining = w.TimeOutNotif->remainingTime();
    EXPECT_GT(firstRemaining, 1500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TimeOutNotif->remainingTime() <= firstRemaining - 300; }, 2000));
    w.TextOutputCanv("two", "second");
    EXPECT_EQ(Notice(), "two|second");
    // If 1990 ms were left at first, at most 1690 may be left now. A restarted timer would be back
    // near 2000 and fail.
    EXPECT_LE(w.TimeOutNotif->remainingTime(), firstRemaining - 300) << "the period was not restarted";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Notif->isHidden(); }, 5000));
    EXPECT_FALSE(w.TimeOutNotif->isActive());
}

// The strip's timer only hides a notice, so it keeps running while a page fetch keeps
// the window busy: the strip hides two seconds after the notice, during the fetch.
TEST_F(SharingTest, ANoticesTickRunsWhileAFetchKeepsTheWindowBusy)
{
    TForm1 &w = Open();
    w.show();
    // The page takes 2400 ms against the strip's 2000, so the tick falls due about 400 ms before
    // the fetch can end.
    service->Route("slow01", testsvc::Reply(200, testsvc::PageFor(PictureUrl("img/shot.png"))).Delay(2400));
    Handle([&] { w.TimeOutNotifTimer(); }); // the first tick after start stops the timer
    QElapsedTimer sinceNotice;
    sinceNotice.start();
    w.TextOutputCanv("one", "first");
    QString address;
    ASSERT_TRUE(Act([&] { return w.GetImageDat("slow01", 1, address); }));
    // Read straight after the fetch, so that the check below proves the overlap really happened
    // and a fast reply cannot let the test pass by accident.
    const qint64 fetchEnded = sinceNotice.elapsed();
    ASSERT_GT(fetchEnded, 2000) << "the tick fell due during the fetch";
    EXPECT_TRUE(w.Notif->isHidden()) << "hidden while the fetch ran";
    EXPECT_FALSE(w.TimeOutNotif->isActive());
}

TEST(SavedPictureSuffix, IsTheLastFullStopAndUpToThreeCharacters)
{
    // An empty suffix and no suffix mean different things. An address without a full stop is
    // accepted and gives "", while a slash, backslash or question mark among the characters taken
    // gives nullopt, which refuses the name. In b.png?x=1 the three characters end before the
    // question mark, so .png is fine; in b.p?g it falls inside them.
    const struct {
        const char *address;
        std::optional<QString> suffix;
    } cases[] = {
        {"https://i.example/a/b.png", ".png"},
        {"https://i.example/a/b.jpeg", ".jpe"},
        {"https://i.example/a/b.PNG", ".PNG"},
        {"https://i.example/a/b.gi", ".gi"},
        {"noextension", ""},
        {"https://i.example/a/b.p/g", std::nullopt},
        {"https://i.example/a/b.png?x=1", ".png"},
        {"https://i.example/a/b.p?g", std::nullopt},
        {"https://i.example/a/b..\\", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(glim::SavedPictureSuffix(c.address), c.suffix) << c.address;
}

} // namespace
