// A blocking call on a worker thread while the user-interface thread waits: what
// runs during the wait (paints, notifiers, foreign timers) and what does not (the
// owner's timers), and how a cancel ends it.
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/BlockingCall.h"
#include "platform/Exceptions.h"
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

} // namespace
