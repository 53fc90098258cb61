// The real window while one of its actions waits for a transfer (a page fetch, a
// save's download): clicks, keys and a screen reader's press do nothing and are not
// replayed; a load's completion that arrives meanwhile runs after the action; and a
// chain of Generates after failed loads goes on once the action has ended.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTemporaryDir>

#include <atomic>
#include <functional>

#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

class BusyWindow : public ViewerTest {
protected:
    // Pages in the order they are asked for: the first names first, the second
    // second, every later one the last.
    void ServePages(std::vector<testsvc::Reply> pages)
    {
        pageCount = 0;
        service->SetPageFallback([this, pages](const QString &) {
            const size_t page = size_t(++pageCount);
            return pages[std::min(page, pages.size()) - 1];
        });
    }

    testsvc::Reply Page(const QString &picturePath) const
    {
        return testsvc::Reply(200, testsvc::PageFor(PictureUrl(picturePath)));
    }

    // Starts an action as a click does, without waiting for it.
    void Start(const std::function<plat::TTask()> &action) { ASSERT_TRUE(form->Act(action)); }

    // A screen reader's "Press" on a button.
    static void Press(QWidget *button)
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->actionInterface(), nullptr);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    std::atomic<int> pageCount{0};
    std::atomic<bool> gate{false};
    QTemporaryDir home;
};

TEST_F(BusyWindow, InputDuringAFetchDoesNothingAndACompletionThatArrivesRunsAfterIt)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::atomic<bool> loadMayCome{false};
    service->Route("img/load.png",
                   testsvc::Reply(200, testsvc::PngBytes(7, 5), "image/png").WaitUntil([&] { return loadMayCome.load(); }));
    ServePages({Page("img/load.png"), Page("img/web.png").WaitUntil([this] { return gate.load(); })});
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    const QString first = currentid;
    Start([&] { return w.BtWebClick(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageCount >= 2; }, 5000)) << "Web's page is being fetched";
    loadMayCome = true;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testsvc::TLoaderProbe::State(w) == testsvc::TLoaderState::HandingOver; }, 10000))
        << "the load's outcome arrived while the page is fetched";
    QTest::mouseClick(w.BtHistory, Qt::LeftButton);
    Press(w.BtGen);
    Press(w.Next);
    w.itemhistory->setFocus();
    QTest::keyClick(w.itemhistory, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Hist->isHidden()) << "the click did nothing";
    EXPECT_EQ(History(), QStringList{first}) << "no second Generate started inside the first";
    EXPECT_EQ(Shown(), nullptr) << "the completion waits for the action";
    EXPECT_EQ(w.cursor().shape(), Qt::BusyCursor);
    gate = true;
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(w.Hist->isHidden()) << "nothing is replayed";
    EXPECT_EQ(History(), QStringList{first});
    EXPECT_EQ(currentid, first);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->size(), QSize(7, 5)) << "the completion ran after the fetch";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), PictureUrl("img/web.png"));
    EXPECT_NE(w.cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(reports.isEmpty());
}

// "Generate new on error": the picture answers 404 while another action waits. The
// failed load's completion runs after that action, and its Generate adds a second
// code and shows the new picture.
TEST_F(BusyWindow, AFailedLoadDuringAnotherActionStillGeneratesANewPictureAfterIt)
{
    UseDownloadsFolder(home, home.path() + "/dl");
    struct Case {
        const char *action;
        bool pageWaits; // the completion falls inside the action's page fetch (else its download)
        std::function<plat::TTask(TForm1 &)> run;
    } const cases[] = {
        {"Web", true, [](TForm1 &w) { return w.BtWebClick(); }},
        {"Save", true, [](TForm1 &w) { return w.BtSaveClick(); }},
        {"favorites' Save", false, [](TForm1 &w) { return w.MenuItem4Click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        service->Clear();
        gate = false;
        TForm1 &w = Open();
        w.show();
        w.GenNewOnError->setChecked(true);
        std::atomic<bool> failMayCome{false};
        service->Route("img/gone.png", testsvc::Reply(404, "not found").WaitUntil([&] { return failMayCome.load(); }));
        service->Route("img/keep.png", testsvc::Reply(200, testsvc::PngBytes(3, 3), "image/png")
                                           .WaitUntil(c.pageWaits ? std::function<bool()>() : [this] { return gate.load(); }));
        service->RoutePicture("img/new.png", testsvc::PngBytes(11, 6));
        w.favlist->addItem("fav001");
        w.favlist->SetItemIndex(0);
        saveAs = [this](const QString &) { return home.path() + "/kept"; };
        ServePages({Page("img/gone.png"),
                    c.pageWaits ? Page("img/keep.png").WaitUntil([this] { return gate.load(); }) : Page("img/keep.png"),
                    Page("img/new.png")});
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        const QString first = currentid;
        Start([&] { return c.run(w); });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return c.pageWaits ? pageCount >= 2 : service->Hits("img/keep.png") > 0; }, 5000));
        failMayCome = true;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return testsvc::TLoaderProbe::State(w) == testsvc::TLoaderState::HandingOver; }, 10000));
        EXPECT_EQ(History(), QStringList{first}) << "nothing generated inside the action";
        gate = true;
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.itemhistory->count() == 2; }, 10000));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(History().first(), first);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->size(), QSize(11, 6)) << "the new picture is shown";
        EXPECT_TRUE(w.InfoPn->isHidden());
        EXPECT_TRUE(reports.isEmpty());
        form.reset();
    }
}

// The connection question is a modal dialog inside the action: a completion that
// arrives while it is open runs once the action has ended, and its Generate then.
TEST_F(BusyWindow, ACompletionDuringTheConnectionQuestionRunsAfterTheAction)
{
    TForm1 &w = Open();
    w.show();
    w.GenNewOnError->setChecked(true);
    std::atomic<bool> questionOpen{false};
    service->Route("img/gone.png", testsvc::Reply(404, "not found").WaitUntil([&] { return questionOpen.load(); }));
    service->RoutePicture("img/new.png", testsvc::PngBytes(11, 6));
    // The first page names the failed picture; Reload's five fetches fail; then new pictures.
    service->SetPageFallback([this](const QString &) {
        const int page = ++pageCount;
        return page == 1 ? Page("img/gone.png") : page <= 6 ? testsvc::Reply(500, "down") : Page("img/new.png");
    });
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    const QString first = currentid;
    bool outcomeWaited = false, generatedWhileOpen = true;
    AnswerByPressing("Ok", [&](QWidget *) {
        questionOpen = true;
        outcomeWaited = QTest::qWaitFor(
            [&] { return testsvc::TLoaderProbe::State(w) == testsvc::TLoaderState::HandingOver; }, 10000);
        generatedWhileOpen = w.itemhistory->count() > 1;
    });
    EXPECT_FALSE(Act([&] { return w.BtReloadClick(); })) << "declining the retry ends Reload";
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(outcomeWaited) << "the failed load's outcome arrived while the question was open";
    EXPECT_FALSE(generatedWhileOpen) << "nothing ran inside the question";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(History().first(), first);
    EXPECT_EQ(History().size(), 2);
    EXPECT_EQ(currentid, History().last());
    EXPECT_TRUE(w.InfoPn->isHidden());
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
