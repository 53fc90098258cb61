// A blocking call on a worker thread while the user-interface thread waits: what
// runs during the wait (paints, notifiers, foreign timers) and what does not (the
// owner's timers, hand-overs, clicks), the order the held ones run in afterwards, and
// how a cancel ends it. And the hand-over itself: a call runs on the owner's thread,
// a withdrawn one is dropped at once.
#include <QElapsedTimer>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/BlockingCall.h"
#include "platform/Exceptions.h"
#include "platform/HandOver.h"
#include "tests/support/ArrivalOrder.h"
#include "tests/support/TestTiming.h"

namespace {

using Clock = std::chrono::steady_clock;

class PaintCounter : public QWidget {
public:
    using QWidget::QWidget;
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Waits on the worker thread until done() holds or the cancel comes; false after 5 s.
bool WaitOnWorker(const std::atomic<bool> &cancel, const std::function<bool()> &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && !cancel && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return done();
}

class BlockingCallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        area->setGeometry(0, 0, 200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    PaintCounter *area = new PaintCounter(&window);
};

TEST_F(BlockingCallTest, TheWindowRepaintsAndForeignTimersRunButNoTimerOfTheOwner)
{
    std::atomic<int> ownTicks{0}, deepTicks{0}, foreignTicks{0};
    QTimer own(&window), deep(area), foreign; // foreign: like an activity indicator's own timer
    bool waitingSeen = false;
    QObject::connect(&own, &QTimer::timeout, [&] { ++ownTicks; });
    QObject::connect(&deep, &QTimer::timeout, [&] { ++deepTicks; });
    QObject::connect(&foreign, &QTimer::timeout, [&] {
        ++foreignTicks;
        waitingSeen = plat::WaitingForBlockingCall();
        area->update();
    });
    for (QTimer *timer : {&own, &deep, &foreign})
        timer->start(5);
    const int paintsBefore = area->paints;
    bool reached = false;
    plat::WaitForBlockingCall(&window, [&](const std::atomic<bool> &cancel) {
        const int ownBefore = ownTicks, deepBefore = deepTicks;
        reached = WaitOnWorker(cancel, [&] { return foreignTicks >= 10 && area->paints >= paintsBefore + 3; });
        EXPECT_EQ(ownTicks, ownBefore) << "a timer of the window ran during the wait";
        EXPECT_EQ(deepTicks, deepBefore) << "a timer of a child ran during the wait";
    });
    EXPECT_TRUE(reached) << "foreign timers and paints must go on during the wait";
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(plat::WaitingForBlockingCall());
    // Held, not lost: the window's timers fire again after the wait.
    const int ownAfter = ownTicks, deepAfter = deepTicks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ownTicks > ownAfter && deepTicks > deepAfter; }, 2000));
}

TEST_F(BlockingCallTest, TheCallsOutcomeAndErrorReachTheCaller)
{
    QString page;
    plat::WaitForBlockingCall(&window, [&](const std::atomic<bool> &) { page = QStringLiteral("page"); });
    EXPECT_EQ(page, "page");
    EXPECT_THROW(plat::WaitForBlockingCall(&window,
                                           [](const std::atomic<bool> &) { throw plat::EInOutError("disk full"); }),
                 plat::EInOutError);
}

// A close (CancelBlockingCalls from a notifier, as the signal pipe delivers it) or
// the owner's end cancels the call; the caller unwinds with a silent abort, promptly.
TEST_F(BlockingCallTest, ACancelEndsTheWaitWithASilentAbort)
{
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    QSocketNotifier notifier(ends[1], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(ends[1], &byte, 1);
        plat::CancelBlockingCalls();
    });
    auto *owner = new QObject;
    struct Case {
        const char *what;
        QObject *owner;
        std::function<void()> trigger; // runs on the worker once the wait is under way
    } const cases[] = {
        {"signal pipe", &window, [&] { [[maybe_unused]] const ssize_t put = ::write(ends[0], "x", 1); }},
        {"owner destroyed", owner, [&] { QMetaObject::invokeMethod(owner, [owner] { delete owner; }); }},
    };
    for (const Case &c : cases) {
        bool sawCancel = false;
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(plat::WaitForBlockingCall(c.owner,
                                               [&](const std::atomic<bool> &cancel) {
                                                   c.trigger();
                                                   sawCancel = !WaitOnWorker(cancel, [] { return false; }) && cancel;
                                               }),
                     plat::EAbort)
            << c.what;
        EXPECT_TRUE(sawCancel) << c.what;
        EXPECT_LT(timer.elapsed(), testsvc::WallClockBound(2000)) << c.what;
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// A hand-over from another worker, a tick of one of the window's timers and a click
// on one of its buttons fall due during the wait, one after the other: none runs
// during the wait nor in the rest of the caller's step; afterwards each runs once,
// in the order it fell due.
TEST_F(BlockingCallTest, WhatFallsDueDuringTheWaitRunsRightAfterItInTheOrderItCame)
{
    const QStringList orders[] = {{"completion", "tick", "click"},
                                  {"tick", "click", "completion"},
                                  {"click", "completion", "tick"}};
    plat::THandOver handOver;
    QTimer tick(area);
    tick.setSingleShot(true);
    auto *button = new QPushButton(QStringLiteral("History"), area);
    button->setGeometry(10, 10, 80, 30);
    button->show();
    QStringList ran;
    QObject::connect(&tick, &QTimer::timeout, [&] { ran.append("tick"); });
    QObject::connect(button, &QPushButton::clicked, [&] { ran.append("click"); });
    for (const QStringList &order : orders) {
        SCOPED_TRACE(order.join(", ").toStdString());
        ran.clear();
        testsvc::TArrivalOrder arrivals(&tick, button);
        std::mutex release;
        release.lock(); // the completion's worker waits for it
        bool released = false;
        const std::atomic<bool> withdrawn{false};
        std::atomic<bool> handedOver{false}, allCame{false};
        std::thread completer([&] {
            const std::lock_guard<std::mutex> go(release);
            handedOver = handOver.Call([&] { ran.append("completion"); }, withdrawn);
        });
        QStringList ranDuringWait{"<not seen>"};
        // Foreign to the window: it goes on during the wait and makes each thing fall
        // due once the one before has come.
        QTimer driver;
        qsizetype started = 0;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (!plat::WaitingForBlockingCall() || allCame)
                return;
            if (started == 0)
                QCoreApplication::instance()->installEventFilter(&arrivals);
            if (started == arrivals.Seen.size() && started < order.size()) {
                const QString next = order[started++];
                if (next == "completion") {
                    release.unlock();
                    released = true;
                }
                else if (next == "tick")
                    tick.start(0);
                else
                    QTest::mouseClick(button, Qt::LeftButton);
            } else if (arrivals.Seen.size() == order.size()) {
                ranDuringWait = ran;
                allCame = true;
            }
        });
        driver.start(2);
        plat::WaitForBlockingCall(&window, [&](const std::atomic<bool> &cancel) {
            WaitOnWorker(cancel, [&] { return allCame.load(); });
        });
        driver.stop();
        QCoreApplication::instance()->removeEventFilter(&arrivals);
        if (!released)
            release.unlock(); // a failed run must not leave the worker waiting
        EXPECT_EQ(arrivals.Seen, order) << "each fell due inside the wait, in this order";
        EXPECT_EQ(ranDuringWait, QStringList()) << "nothing ran during the wait";
        EXPECT_EQ(ran, QStringList()) << "nothing ran in the caller's step after the wait";
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 3; }, 2000));
        QCoreApplication::processEvents();
        EXPECT_EQ(ran, order) << "all ran once, in the order they fell due";
        completer.join();
        EXPECT_TRUE(handedOver);
    }
}

// The worker hands a call over and waits; the owner's thread runs it between two
// events. A withdrawn call (before it is handed over, or while it waits) is dropped
// at once, without the owner's thread running a single event.
TEST(HandOver, ACallRunsOnTheOwnersThreadAndAWithdrawnOneIsDroppedAtOnce)
{
    enum class TWithdraw { Never, Before, WhileWaiting };
    const struct Case {
        const char *what;
        TWithdraw withdraw;
    } cases[] = {{"never", TWithdraw::Never}, {"before", TWithdraw::Before}, {"while waiting", TWithdraw::WhileWaiting}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        plat::THandOver handOver;
        std::atomic<bool> withdrawn{c.withdraw == TWithdraw::Before}, entered{false}, returned{false}, handed{false};
        std::thread::id ranOn;
        std::thread worker([&] {
            entered = true;
            handed = handOver.Call([&] { ranOn = std::this_thread::get_id(); }, withdrawn);
            returned = true;
        });
        ASSERT_TRUE(testsvc::WaitWithoutEvents([&] { return entered.load(); }));
        QElapsedTimer elapsed;
        elapsed.start();
        if (c.withdraw == TWithdraw::WhileWaiting) {
            withdrawn = true;
            handOver.Wake();
        }
        if (c.withdraw == TWithdraw::Never) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
        } else {
            // No event runs here: a dropped call lets its worker go by itself.
            EXPECT_TRUE(testsvc::WaitWithoutEvents([&] { return returned.load(); }, 5000));
            EXPECT_LT(elapsed.elapsed(), testsvc::WallClockBound(1000));
        }
        worker.join();
        QCoreApplication::processEvents(); // an event left behind finds nothing to run
        EXPECT_EQ(handed, c.withdraw == TWithdraw::Never);
        EXPECT_EQ(ranOn == std::this_thread::get_id(), c.withdraw == TWithdraw::Never);
        EXPECT_FALSE(handOver.Running());
    }
}

} // namespace
