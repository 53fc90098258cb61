// The real window while a blocking call holds it (a page fetch, a save download, the
// grid fill): a load's completion, a window timer's tick and a click that fall due
// meanwhile run only once the handler that made the call has ended; and a chain of
// Generates after failed loads goes on when its completion falls inside another
// action's wait.
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <functional>

#include "platform/BlockingCall.h"
#include "tests/support/ArrivalOrder.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

using glim::TImageLoader;

// Makes a tick of a window timer and a click on History fall due inside the next
// blocking call that inPlace accepts, and opens the gate once those and everything
// else expected (a completion) have come. Replies wait for Watching (what is to fall
// due inside) or GateOpen (the blocking call's own answer).
class TIntruders : public QObject {
public:
    TIntruders(TForm1 &w, std::function<bool()> inPlace, QStringList expected)
        : window_(w), inPlace_(std::move(inPlace)), expected_(std::move(expected)), tick_(new QTimer(&w)),
          arrivals_(tick_, w.BtHistory)
    {
        tick_->setSingleShot(true);
        connect(tick_, &QTimer::timeout, this, [this] { ++Ticks; });
        connect(&driver_, &QTimer::timeout, this, [this] { Step(); });
        driver_.start(2);
    }
    ~TIntruders() override { QCoreApplication::instance()->removeEventFilter(&arrivals_); }

    std::atomic<bool> Watching{false}, GateOpen{false};
    int Ticks = 0;
    bool RanBeforeGate = true; // whether anything that fell due had run when the gate opened

    bool Clicked() const { return !window_.Hist->isHidden(); }
    // The picture of the load that falls due inside.
    bool Completed() const
    {
        const auto *item = window_.ImgColect.At(1);
        return item != nullptr && item->Image.size() == QSize(7, 5);
    }
    bool AnyRan() const { return Ticks > 0 || Clicked() || Completed(); }

private:
    void Step()
    {
        if (GateOpen || !plat::WaitingForBlockingCall() || !inPlace_())
            return;
        if (!Watching) {
            QCoreApplication::instance()->installEventFilter(&arrivals_);
            Watching = true;
            tick_->start(0);
            QTest::mouseClick(window_.BtHistory, Qt::LeftButton);
            return;
        }
        for (const QString &what : expected_)
            if (!arrivals_.Seen.contains(what))
                return;
        QCoreApplication::instance()->removeEventFilter(&arrivals_);
        RanBeforeGate = AnyRan();
        GateOpen = true;
    }

    TForm1 &window_;
    std::function<bool()> inPlace_;
    QStringList expected_;
    QTimer *tick_; // a timer of the window
    QTimer driver_;
    testsvc::TArrivalOrder arrivals_;
};

class WindowBlockingCall : public ViewerTest {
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

    std::atomic<int> pageCount{0};
    QTemporaryDir home;
};

// For each kind of blocking call: nothing that fell due inside it ran while it
// waited, nor in the rest of its handler; all of it ran right after.
TEST_F(WindowBlockingCall, WhatFallsDueInsideRunsOnlyAfterTheHandler)
{
    struct Case {
        const char *kind;
        bool load;                     // a load runs whose completion falls due inside
        QString actionPicture;         // what the action's own page names
        bool pageWaits;                // the action's page waits (else its picture does)
        std::function<void(TForm1 &)> action;
        std::function<bool()> inPlace; // the action's blocking call is under way
    } const cases[] = {
        {"page fetch (Web)", true, "img/load.png", true, [](TForm1 &w) { w.BtWebClick(); },
         [this] { return pageCount >= 2; }},
        {"save download (favorites' Save)", true, "img/save.png", false, [](TForm1 &w) { w.MenuItem4Click(); },
         [this] { return service->Hits("img/save.png") > 0; }},
        {"grid fill", false, "img/cell.png", true, [](TForm1 &w) { w.GenerateNew(); },
         [this] { return pageCount >= 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        service->Clear();
        TForm1 &w = Open();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_TRUE(w.Hist->isHidden());
        TIntruders intruders(w, c.inPlace,
                             c.load ? QStringList{"completion", "tick", "click"} : QStringList{"tick", "click"});
        const auto watching = [&intruders] { return intruders.Watching.load(); };
        const auto gateOpen = [&intruders] { return intruders.GateOpen.load(); };
        service->Route("img/load.png", testsvc::Reply(200, testsvc::PngBytes(7, 5), "image/png").WaitUntil(watching));
        service->Route("img/save.png", testsvc::Reply(200, testsvc::PngBytes(3, 3), "image/png").WaitUntil(gateOpen));
        service->RoutePicture("img/cell.png", testsvc::PngBytes(9, 9));
        w.favlist->addItem("fav001");
        w.favlist->SetItemIndex(0);
        saveAs = [this](const QString &) { return home.path() + "/saved"; };
        const testsvc::Reply actionPage =
            c.pageWaits ? Page(c.actionPicture).WaitUntil(gateOpen) : Page(c.actionPicture);
        if (c.load) {
            ServePages({Page("img/load.png"), actionPage});
            ASSERT_TRUE(Handle([&] { w.GenerateNew(); }));
        } else {
            w.MultiView->setChecked(true);
            ServePages({actionPage, Page(c.actionPicture)});
        }
        ASSERT_TRUE(Handle([&] { c.action(w); }));
        EXPECT_TRUE(intruders.GateOpen) << "what was to fall due inside never came";
        EXPECT_FALSE(intruders.RanBeforeGate) << "something ran during the wait";
        EXPECT_FALSE(intruders.AnyRan()) << "something ran inside the handler after its wait";
        EXPECT_TRUE(QTest::qWaitFor([&] { return intruders.Ticks == 1 && intruders.Clicked(); }, 5000));
        if (c.load) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return intruders.Completed(); }, 5000));
        }
        EXPECT_TRUE(WaitIdle());
        EXPECT_TRUE(reports.isEmpty());
        form.reset();
    }
}

// "Generate new on error": the picture answers 404 while another action's blocking
// call holds the window. The failed load's completion runs after that action, and its
// Generate adds a second code and shows the new picture.
TEST_F(WindowBlockingCall, AFailedLoadInsideAnotherActionsWaitStillGeneratesANewPicture)
{
    UseDownloadsFolder(home, home.path() + "/dl");
    struct Case {
        const char *action;
        bool pageWaits; // the completion falls inside the action's page fetch (else its download)
        std::function<void(TForm1 &)> run;
        std::function<bool()> inPlace;
    } const cases[] = {
        {"Web", true, [](TForm1 &w) { w.BtWebClick(); }, [this] { return pageCount >= 2; }},
        {"Save", true, [](TForm1 &w) { w.BtSaveClick(); }, [this] { return pageCount >= 2; }},
        {"favorites' Save", false, [](TForm1 &w) { w.MenuItem4Click(); },
         [this] { return service->Hits("img/keep.png") > 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        service->Clear();
        TForm1 &w = Open();
        w.show();
        w.GenNewOnError->setChecked(true);
        TIntruders intruders(w, c.inPlace, {"completion"});
        const auto watching = [&intruders] { return intruders.Watching.load(); };
        const auto gateOpen = [&intruders] { return intruders.GateOpen.load(); };
        service->Route("img/gone.png", testsvc::Reply(404, "not found").WaitUntil(watching));
        service->Route("img/keep.png", testsvc::Reply(200, testsvc::PngBytes(3, 3), "image/png")
                                           .WaitUntil(c.pageWaits ? std::function<bool()>() : gateOpen));
        service->RoutePicture("img/new.png", testsvc::PngBytes(11, 6));
        w.favlist->addItem("fav001");
        w.favlist->SetItemIndex(0);
        saveAs = [this](const QString &) { return home.path() + "/kept"; };
        // The failed picture, the action's own page, then new pictures.
        ServePages({Page("img/gone.png"), c.pageWaits ? Page("img/keep.png").WaitUntil(gateOpen) : Page("img/keep.png"),
                    Page("img/new.png")});
        ASSERT_TRUE(Handle([&] { w.GenerateNew(); }));
        const QString first = currentid;
        ASSERT_TRUE(Handle([&] { c.run(w); }));
        EXPECT_TRUE(intruders.GateOpen) << "the failed load did not fall due inside the action";
        EXPECT_EQ(History(), QStringList{first}) << "nothing generated inside the action";
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.itemhistory->count() == 2 && w.BtGen->isEnabled(); }, 10000));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(History().first(), first);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->size(), QSize(11, 6)) << "the new picture is shown";
        EXPECT_TRUE(w.InfoPn->isHidden());
        EXPECT_TRUE(reports.isEmpty());
        form.reset();
    }
}

// A modal question is no blocking call: a failed load's completion that falls due
// while the connection question is open runs there, as the platform's modal loop
// runs it, and so does the page fetch of the Generate it starts. Answering the
// question then ends the action that asked it.
TEST_F(WindowBlockingCall, ACompletionDuringTheConnectionQuestionRunsThereWithItsFetch)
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
    ASSERT_TRUE(Handle([&] { w.GenerateNew(); }));
    const QString first = currentid;
    bool generatedWhileOpen = false;
    AnswerByPressing("Ok", [&](QWidget *) {
        questionOpen = true;
        generatedWhileOpen = QTest::qWaitFor(
            [&] { return w.itemhistory->count() == 2 && Shown() != nullptr && Shown()->size() == QSize(11, 6); },
            10000);
    });
    EXPECT_FALSE(Handle([&] { w.BtReloadClick(); })) << "declining the retry ends Reload";
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(generatedWhileOpen) << "the completion and its Generate ran while the question was open";
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(History().first(), first);
    EXPECT_EQ(History().size(), 2);
    EXPECT_EQ(currentid, History().last());
    EXPECT_TRUE(w.InfoPn->isHidden());
    EXPECT_TRUE(reports.isEmpty());
}

} // namespace
