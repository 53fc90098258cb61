// History and favorites through the real window: Back and Next, the star, opening
// entries by double-click and Enter, the list keys and the two pop-up menus.
#include "viewer/ImageService.h"
#include "platform/ModalResult.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// Drives the real window through its history and favorites and checks what each command does to
// the lists, the code on show and the buttons. A test routes pages on the loopback service, opens
// the window, writes the two lists directly with SetList and sets the global currentid, so a case
// can start from a state that would take many clicks to reach. It then acts through a handler, a
// menu action or real input events. Loads finish later, so a test calls WaitIdle before it reads
// their results.
class HistoryTest : public ViewerTest {
protected:
    // Pages for these codes, each pointing at a picture of its own colour.
    void RouteCodes(const QStringList &codes)
    {
        unsigned colour = 0x102030;
        for (const QString &code : codes) {
            // The step is added before the picture is made, so the first code gets 0x213141 and
            // the second 0x324252.
            service->RoutePicture("img/" + code + ".png", testsvc::PngBytes(8, 8, colour += 0x111111));
            service->RoutePage(code, PictureUrl("img/" + code + ".png"));
        }
    }

    // Replaces the entries without going through the window's commands; currentid and the state of
    // Back stay as they were, so tests set those themselves.
    void SetList(glim::TListBox *list, const QStringList &codes)
    {
        list->clear();
        list->addItems(codes);
    }

    // Total page fetches, for "nothing was loaded".
    int Fetches() const { return service->TotalHits(); }
};

TEST_F(HistoryTest, BackAndNextWalkTheHistoryByTheFirstOccurrenceOfTheCodeOnShow)
{
    RouteCodes({"aaaaaa", "bbbbbb", "cccccc", "ffffff"});
    ServeEveryPage("img/aaaaaa.png");
    // Moves count from the first match of the current code. With cccccc, aaaaaa, bbbbbb, aaaaaa
    // and aaaaaa on show, the match is index 1, so Back opens cccccc at index 0 and is then
    // disabled; counting from the last match would open bbbbbb. A code that is not found behaves
    // like index -1: Back has nowhere to go and Next opens index 0.
    const struct {
        const char *name;
        QStringList history;
        QString current;
        bool next; // Next, else Back
        QString expectedCurrent;
        bool expectedBack;
        int expectedHistorySize;
    } cases[] = {
        {"Back on the first entry loads nothing", {"aaaaaa", "bbbbbb"}, "aaaaaa", false, "aaaaaa", false, 2},
        {"Back from the middle", {"aaaaaa", "bbbbbb", "cccccc"}, "cccccc", false, "bbbbbb", true, 3},
        {"Back from a code that is twice in the history", {"cccccc", "aaaaaa", "bbbbbb", "aaaaaa"}, "aaaaaa", false,
         "cccccc", false, 4},
        {"Back from a code not in the history", {"aaaaaa", "bbbbbb"}, "ffffff", false, "ffffff", false, 2},
        {"Next within the history", {"aaaaaa", "bbbbbb", "cccccc"}, "aaaaaa", true, "bbbbbb", true, 3},
        {"Next from a code not in the history opens the oldest", {"bbbbbb", "cccccc"}, "ffffff", true, "bbbbbb",
         false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 &w = Open();
        SetList(w.itemhistory, c.history);
        currentid = c.current;
        // Taken after Open, so only requests caused by the click count.
        const int fetchesBefore = Fetches();
        Act([&] { return c.next ? w.NextClick() : w.BackClick(); });
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(currentid, c.expectedCurrent);
        EXPECT_EQ(History().size(), c.expectedHistorySize);
        EXPECT_EQ(w.Back->isEnabled(), c.expectedBack);
        if (c.expectedCurrent == c.current)
            EXPECT_EQ(Fetches(), fetchesBefore) << "nothing is loaded";
        else
            EXPECT_EQ(service->Hits(c.expectedCurrent), 1);
        // The window goes before its routes do. Three cases expect exactly one hit on bbbbbb, so
        // each needs a fresh count as well as a fresh window.
        form.reset();
        service->Clear();
        RouteCodes({"aaaaaa", "bbbbbb", "cccccc", "ffffff"});
    }
}

TEST_F(HistoryTest, NextOnTheLastEntryGeneratesANewPicture)
{
    RouteCodes({"aaaaaa"});
    // The new code is not known beforehand, so the fallback has to answer whichever one is drawn.
    ServeEveryPage("img/aaaaaa.png");
    TForm1 &w = Open();
    SetList(w.itemhistory, {"aaaaaa"});
    currentid = "aaaaaa";
    Act([&] { return w.NextClick(); });
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(History().size(), 2);
    EXPECT_EQ(History().last(), currentid);
    EXPECT_NE(currentid, "aaaaaa");
    EXPECT_TRUE(w.Back->isEnabled());
    ASSERT_NE(Shown(), nullptr);
}

TEST_F(HistoryTest, TheStarTogglesTheCodeOnShowAndColoursItself)
{
    TForm1 &w = Open();
    w.show();
    // TColor keeps red in its low byte, so 0x00FFFF is yellow. Both the resting and the hover
    // colour must match, or the star would change under the mouse.
    const auto starIs = [&](plat::TColor colour) {
        return w.FavBT->TextColors()->Leave() == colour && w.FavBT->TextColors()->Enter() == colour;
    };
    Handle([&] { w.FavBTClick(); });
    EXPECT_EQ(w.favlist->count(), 0) << "no code on show, nothing is added";
    EXPECT_TRUE(starIs(0xFFFFFF));

    currentid = "abc123";
    QTest::mouseClick(w.FavBT, Qt::LeftButton);
    EXPECT_EQ(glim::ListEntries(w.favlist), QStringList{"abc123"});
    EXPECT_TRUE(starIs(0x00FFFF));
    // ABC123 finds the stored abc123, so this click removes the entry instead of adding a second
    // one.
    currentid = "ABC123"; // the search ignores letter case
    Handle([&] { w.FavBTClick(); });
    EXPECT_EQ(w.favlist->count(), 0);
    EXPECT_TRUE(starIs(0xFFFFFF));

    // Deleting the favorite on show from the list leaves the star until the next refresh.
    Handle([&] { w.FavBTClick(); });
    w.favlist->SetItemIndex(0);
    Handle([&] { w.Delete2Click(); });
    EXPECT_EQ(w.favlist->count(), 0);
    EXPECT_TRUE(starIs(0x00FFFF));
    // The click goes by the list and not by the star's colour: the star is still yellow, but the
    // code is no longer listed, so it is added.
    Handle([&] { w.FavBTClick(); });
    EXPECT_EQ(w.favlist->count(), 1) << "the star adds the code again";
}

TEST_F(HistoryTest, OpeningAFavoriteNotInTheHistoryLoadsItAndDisablesBack)
{
    RouteCodes({"aaaaaa", "ffffff"});
    TForm1 &w = Open();
    w.show();
    SetList(w.itemhistory, {"aaaaaa"});
    SetList(w.favlist, {"ffffff"});
    // Enabled by hand, so that finding it disabled later proves that opening the entry did it.
    w.Back->setEnabled(true);
    const QRect entry = w.favlist->visualItemRect(w.favlist->item(0));
    // A real double-click begins with an ordinary click, which selects the entry.
    QTest::mouseClick(w.favlist->viewport(), Qt::LeftButton, {}, entry.center());
    QTest::mouseDClick(w.favlist->viewport(), Qt::LeftButton, {}, entry.center());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(currentid, "ffffff");
    ASSERT_NE(Shown(), nullptr);
    EXPECT_FALSE(w.Back->isEnabled());
    EXPECT_EQ(History(), QStringList{"aaaaaa"}) << "opening never adds to the history";
    // ffffff is not in the history, so Next starts from the oldest entry.
    Act([&] { return w.NextClick(); });
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(currentid, "aaaaaa");
}

TEST_F(HistoryTest, EnterOpensTheSelectedEntryAndDoesNothingWithoutOne)
{
    RouteCodes({"aaaaaa", "bbbbbb"});
    TForm1 &w = Open();
    SetList(w.itemhistory, {"aaaaaa", "bbbbbb"});
    w.itemhistory->clearSelection();
    QTest::keyClick(w.itemhistory, Qt::Key_Return);
    EXPECT_EQ(service->TotalHits(), 0);
    w.itemhistory->SetItemIndex(1);
    QTest::keyClick(w.itemhistory, Qt::Key_Return);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(currentid, "bbbbbb");
    EXPECT_EQ(service->Hits("bbbbbb"), 1);
}

TEST_F(HistoryTest, DeleteKeyAndMenusActOnTheSelectedEntryOnly)
{
    TForm1 &w = Open();
    w.show();
    w.Hist->show();
    w.Favs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    SetList(w.itemhistory, {"aaaaaa", "bbbbbb", "cccccc"});
    SetList(w.favlist, {"dddddd", "eeeeee"});

    // A right click on an entry does not select it, so the commands have nothing to act on.
    const QRect second = w.itemhistory->visualItemRect(w.itemhistory->item(1));
    QTest::mouseClick(w.itemhistory->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_EQ(w.itemhistory->ItemIndex(), -1);
    // Delete1 and CopyLink1 belong to the history; MenuItem1 deletes and MenuItem2 copies in the
    // favorites.
    w.Delete1->trigger();
    w.CopyLink1->trigger();
    w.MenuItem1->trigger();
    w.MenuItem2->trigger();
    QTest::keyClick(w.itemhistory, Qt::Key_Delete);
    EXPECT_EQ(History(), (QStringList{"aaaaaa", "bbbbbb", "cccccc"}));
    EXPECT_EQ(glim::ListEntries(w.favlist), (QStringList{"dddddd", "eeeeee"}));
    EXPECT_TRUE(copied.isEmpty());

    w.itemhistory->SetItemIndex(1);
    w.CopyLink1->trigger();
    // A copied link is the service's base address followed directly by the code.
    EXPECT_EQ(copied, QStringList{service->BaseUrl() + "bbbbbb"});
    QTest::keyClick(w.itemhistory, Qt::Key_Delete);
    EXPECT_EQ(History(), (QStringList{"aaaaaa", "cccccc"}));

    w.favlist->SetItemIndex(0);
    w.MenuItem2->trigger();
    EXPECT_EQ(copied, (QStringList{service->BaseUrl() + "bbbbbb", service->BaseUrl() + "dddddd"}));
    QTest::keyClick(w.favlist, Qt::Key_Delete);
    EXPECT_EQ(glim::ListEntries(w.favlist), QStringList{"eeeeee"});
    // Selected again explicitly, so the step does not depend on what is selected after a deletion.
    w.favlist->SetItemIndex(0);
    w.MenuItem1->trigger();
    EXPECT_EQ(w.favlist->count(), 0);
}

TEST_F(HistoryTest, ClearHistoryEmptiesTheListAtOnceAndLeavesBackAsItWas)
{
    TForm1 &w = Open();
    SetList(w.itemhistory, {"aaaaaa", "bbbbbb"});
    // Back stays enabled even though the emptied list has nothing to go back to.
    w.Back->setEnabled(true);
    w.ClearHistory1->trigger();
    EXPECT_EQ(answerer.Seen(), 0) << "no question";
    EXPECT_EQ(w.itemhistory->count(), 0);
    EXPECT_TRUE(w.Back->isEnabled());
}

TEST_F(HistoryTest, OpeningAnEntryWhoseFetchIsCancelledChangesNothing)
{
    service->SetPageFallback([](const QString &) { return testsvc::Reply(404); });
    TForm1 &w = Open();
    SetList(w.itemhistory, {"aaaaaa", "bbbbbb"});
    currentid = "bbbbbb";
    // Queued before the click, because the question is modal and must be answered while BackClick
    // is still running. OK declines another try.
    answerer.ThenResult(plat::mrOk);
    Act([&] { return w.BackClick(); });
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(w.BtGen->isEnabled()) << "no load started";
    EXPECT_EQ(History().size(), 2);
}

} // namespace
