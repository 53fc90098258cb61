// The busy state of a window: an action that waits leaves the event loop free while
// the window takes no other action; what falls due meanwhile waits for the end, in
// order; a cancel ends the action at once; and the picture worker runs its jobs one
// after another on one thread of its own.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/BusyState.h"
#include "platform/Worker.h"

namespace {

using plat::TBusyState;
using plat::TDelivery;
using plat::TTask;

// A window with a text field and an admitted button, its busy state and a value a
// step can wait for, handed over by a thread as a worker would.
class BusyFixture : public ::testing::Test {
protected:
    BusyFixture() : busy(&window, [this](const QString &message) { reports.append(message); })
    {
        auto *layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        exit = new QPushButton(QStringLiteral("Exit"), &window);
        layout->addWidget(field);
        layout->addWidget(exit);
        QObject::connect(exit, &QPushButton::clicked, [this] { ++exitClicks; });
        busy.AdmitWhileBusy(exit);
    }

    // Waits for a value some thread hands over when told (Release).
    TTask AwaitValue(QString &got)
    {
        auto value = busy.Await<QString>([this](const TDelivery<QString> &deliver) { pending = deliver; });
        got = co_await value;
    }
    void Release(const QString &value)
    {
        std::thread([deliver = *pending, value] { deliver(value); }).join();
        pending.reset();
    }
    bool WaitSettled() { return QTest::qWaitFor([this] { return busy.Settled(); }, 5000); }

    QWidget window;
    QLineEdit *field = nullptr;
    QPushButton *exit = nullptr;
    int exitClicks = 0;
    QStringList reports;
    std::optional<TDelivery<QString>> pending;
    TBusyState busy;
};

TTask Then(TTask step, std::function<void()> rest)
{
    co_await step;
    rest();
}

TEST_F(BusyFixture, AWaitingActionKeepsTheWindowBusyAndGoesOnWithTheValue)
{
    QString got;
    QStringList order;
    ASSERT_TRUE(busy.Act([&] { return Then(AwaitValue(got), [&] { order.append("rest of the action"); }); }));
    ASSERT_TRUE(pending.has_value()) << "the step began its work and returned";
    EXPECT_TRUE(busy.Busy());
    EXPECT_FALSE(busy.ActNow([&] { order.append("second action"); })) << "refused, not held";
    busy.WhenIdle([&] { return plat::Now([&] { order.append("completion 1"); }); });
    busy.WhenIdle([&] { return plat::Now([&] { order.append("completion 2"); }); });
    QCoreApplication::processEvents();
    EXPECT_TRUE(order.isEmpty()) << "nothing of ours runs while the action waits";
    Release("page");
    ASSERT_TRUE(WaitSettled());
    EXPECT_EQ(got, "page");
    EXPECT_EQ(order, QStringList({"rest of the action", "completion 1", "completion 2"}));
    EXPECT_TRUE(busy.LastActionCompleted());
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(BusyFixture, WhenIdleRunsAtOnceOnAnIdleWindow)
{
    bool ran = false;
    busy.WhenIdle([&] { return plat::Now([&] { ran = true; }); });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(busy.Settled());
}

// Input through the application's event delivery, as the window system's arrives:
// refused while busy (also after the action, nothing is replayed), admitted for the
// one widget named, taken again once idle; the pointer shows the busy state.
TEST_F(BusyFixture, InputToABusyWindowIsDroppedButTheAdmittedWidgetsIsTaken)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Qt::CursorShape before = window.cursor().shape();
    QString got;
    ASSERT_TRUE(busy.Act([&] { return AwaitValue(got); }));
    EXPECT_EQ(window.cursor().shape(), Qt::BusyCursor);
    field->setFocus();
    QTest::keyClicks(field, "typed while busy");
    QTest::mouseClick(exit, Qt::LeftButton);
    EXPECT_EQ(exitClicks, 1) << "the admitted button takes its click";
    Release("done");
    ASSERT_TRUE(WaitSettled());
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), QString()) << "dropped, not replayed";
    EXPECT_EQ(window.cursor().shape(), before);
    QTest::keyClicks(field, "idle");
    EXPECT_EQ(field->text(), "idle");
}

// A cancel resumes the waiting step at once with the silent abort, so the rest of the
// action never runs, sets the cancel flag the transfers watch, and drops the value
// that still comes (also a failure the work reports after the cancel).
TEST_F(BusyFixture, ACancelEndsTheWaitingActionAtOnceAndDropsWhatStillComes)
{
    QString got;
    bool rest = false, abortSeen = false;
    plat::TCancelFlag flag;
    ASSERT_TRUE(busy.Act([&]() -> TTask {
        flag = busy.CancelFlag();
        return Then(
            [](TTask step, bool &aborted) -> TTask {
                try {
                    co_await step;
                } catch (const plat::EAbort &) {
                    aborted = true;
                    throw;
                }
            }(AwaitValue(got), abortSeen),
            [&] { rest = true; });
    }));
    ASSERT_FALSE(*flag);
    QElapsedTimer elapsed;
    elapsed.start();
    busy.Cancel();
    EXPECT_TRUE(abortSeen) << "the step got the abort inside Cancel";
    EXPECT_FALSE(busy.Busy());
    EXPECT_TRUE(*flag);
    EXPECT_LT(elapsed.elapsed(), 1000);
    Release("late error page");
    QCoreApplication::processEvents();
    EXPECT_FALSE(rest);
    EXPECT_EQ(got, QString());
    EXPECT_FALSE(busy.LastActionCompleted());
    EXPECT_TRUE(reports.isEmpty()) << "the abort is silent";
}

// Errors travel as from plain calls: one raised after a wait, and one raised while
// the step starts its work, reach the report; the silent abort does not.
TEST_F(BusyFixture, ErrorsAfterAndAtAWaitAreReportedAndTheAbortIsSilent)
{
    QString got;
    busy.Act([&] { return Then(AwaitValue(got), [] { throw plat::EInOutError("disk full"); }); });
    Release("x");
    ASSERT_TRUE(WaitSettled());
    busy.Act([&]() -> TTask {
        return [](TBusyState &state) -> TTask {
            auto never = state.Await<int>([](const TDelivery<int> &) { throw plat::Exception("cannot start"); });
            co_await never;
        }(busy);
    });
    ASSERT_TRUE(WaitSettled());
    busy.ActNow([] { plat::Abort(); });
    EXPECT_EQ(reports, QStringList({"disk full", "cannot start"}));
    EXPECT_FALSE(busy.LastActionCompleted());
}

TEST(Worker, RunsItsJobsInOrderOnOneThreadOfItsOwn)
{
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::mutex lock;
    {
        plat::TWorker worker;
        for (int job = 0; job < 50; ++job)
            worker.Queue([&, job] {
                const std::lock_guard<std::mutex> hold(lock);
                order.push_back(job);
                threads.push_back(std::this_thread::get_id());
            });
    } // the jobs queued before the end still run
    ASSERT_EQ(order.size(), 50u);
    for (int job = 0; job < 50; ++job)
        EXPECT_EQ(order[static_cast<size_t>(job)], job);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 50);
}

} // namespace
