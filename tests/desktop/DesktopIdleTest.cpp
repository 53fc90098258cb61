// On Wayland the idle time comes from the desktop over the session bus: fake
// Mutter idle monitor and screen saver services on a private bus of the test's own
// answer (or fail, or stay silent), and the program's clock is a fixed tick.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QTest>
#include <optional>

#include <gtest/gtest.h>

#include "platform/DesktopIdle.h"
#include "platform/SystemInfo.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

constexpr uint32_t kNow = 5'000'000;
constexpr int kWaitMs = 5000;

// What a fake service does when asked.
enum class Answer { Value, Error, Silent };

// Stands in for one D-Bus service with a single method. As a virtual object it gets the raw
// messages of its path, so no adaptor or slots have to be declared.
class FakeIdleService : public QDBusVirtualObject {
public:
    FakeIdleService(QString interface, QString method) : interface_(std::move(interface)), method_(std::move(method)) {}

    Answer answer = Answer::Value;
    // The QVariant's type decides the D-Bus type of the reply: qulonglong goes out as t, uint as
    // u, QString as s. The cases must therefore build it with the exact type they mean to test.
    QVariant value;
    int asked = 0;

    QString introspect(const QString &) const override { return {}; }

    // Returning true tells Qt that the message is dealt with, so Qt sends no reply itself. In the
    // Silent case the caller is left with nothing until its own timeout.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != interface_ || message.member() != method_)
            return false;
        // Counted before the kind of answer is chosen, so failed and unanswered questions count
        // too.
        ++asked;
        if (answer == Answer::Silent)
            return true; // never replies
        if (answer == Answer::Error)
            connection.send(message.createErrorReply(QDBusError::Failed, "no idle time"));
        else
            connection.send(message.createReply(value));
        return true;
    }

private:
    QString interface_;
    QString method_;
};

// The two services as the desktops name them.
struct Published {
    const char *service;
    const char *path;
};
constexpr Published kMutter{"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core"};
constexpr Published kScreenSaver{"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"};

class DesktopIdle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus_.Error().isEmpty()) << bus_.Error().toStdString();
        ASSERT_TRUE(programBus_.isConnected());
        ASSERT_TRUE(desktopBus_.isConnected());
        // The lambda reads now_ at each call, so a test moves the program's clock just by
        // assigning now_.
        clock_.emplace([this](plat::TEnvironment &process) { process.TickCount = [this] { return now_; }; });
    }

    // The watch stops first, while its connection still exists. The two connections must go by
    // name: Qt keeps them process-wide, and connectToBus under a name still in use would hand the
    // next test the old connection, to a bus that is gone.
    void TearDown() override
    {
        plat::StopWatchingDesktopIdle();
        Unpublish();
        QDBusConnection::disconnectFromBus("program");
        QDBusConnection::disconnectFromBus("desktop");
    }

    // The object is registered before the service name, so whoever sees the name finds an object
    // that answers.
    void Publish(const Published &where, FakeIdleService &service)
    {
        ASSERT_TRUE(desktopBus_.registerVirtualObject(where.path, &service));
        ASSERT_TRUE(desktopBus_.registerService(where.service));
    }

    // Withdraws both services whether or not they were published; the results are ignored because
    // a failure here only means there was nothing to withdraw.
    void Unpublish()
    {
        for (const Published &p : {kMutter, kScreenSaver}) {
            desktopBus_.unregisterObject(p.path);
            desktopBus_.unregisterService(p.service);
        }
    }

    // Starts the watch and waits until every question it sent is answered or failed.
    void WatchAndWait()
    {
        // qWaitFor keeps this thread's events running, which the fakes on the same thread need in
        // order to answer.
        plat::WatchDesktopIdle(programBus_);
        EXPECT_TRUE(QTest::qWaitFor([] { return !plat::DesktopIdlePending(); }, kWaitMs));
    }

    uint32_t now_ = kNow;
    std::optional<testsvc::TScopedEnvironment> clock_;
    // Must stay declared before the two connections, whose initialisers take its address.
    testsvc::PrivateBus bus_; // only the fake services (or nothing) answer on it
    QDBusConnection programBus_ = QDBusConnection::connectToBus(bus_.Address(), "program");
    QDBusConnection desktopBus_ = QDBusConnection::connectToBus(bus_.Address(), "desktop");
    FakeIdleService mutter_{"org.gnome.Mutter.IdleMonitor", "GetIdletime"};
    FakeIdleService screenSaver_{"org.freedesktop.ScreenSaver", "GetSessionIdleTime"};
};

TEST_F(DesktopIdle, EachServiceIsReadInItsOwnUnit)
{
    // Expected ticks are kNow minus the idle time in milliseconds: 7250 gives 4,992,750, and 7 s
    // gives 4,993,000. Huge times are capped at 0x7FFFFFFF ms, half the range of a 32-bit tick;
    // the subtraction then wraps modulo 2^32, here to 2,152,483,649. For the screen saver the cap
    // falls on a whole second, 2,147,483,000 ms. The 99 in the first case shows that Mutter wins
    // when both answer.
    const struct {
        const char *label;
        std::optional<QVariant> mutter; // unset: not on the bus
        std::optional<QVariant> screenSaver;
        std::optional<uint32_t> lastInput;
    } cases[] = {
        {"Mutter: milliseconds", QVariant(qulonglong(7250)), QVariant(uint(99)), kNow - 7250},
        {"screen saver: seconds", std::nullopt, QVariant(uint(7)), kNow - 7000},
        {"no idle time yet", QVariant(qulonglong(0)), std::nullopt, kNow},
        {"idle for weeks stays in the past", QVariant(qulonglong(1) << 40), std::nullopt, kNow - 0x7FFFFFFFu},
        {"screen saver's weeks too", std::nullopt, QVariant(uint(4'000'000'000u)), kNow - 0x7FFFFFFFu / 1000 * 1000},
        {"Mutter answers another type: the screen saver", QVariant(QStringLiteral("7")), QVariant(uint(3)), kNow - 3000},
        {"no service at all", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.mutter) {
            mutter_.value = *c.mutter;
            Publish(kMutter, mutter_);
        }
        if (c.screenSaver) {
            screenSaver_.value = *c.screenSaver;
            Publish(kScreenSaver, screenSaver_);
        }
        WatchAndWait();
        EXPECT_EQ(plat::DesktopLastInputTick(), c.lastInput);
        // Leaves the bus empty, so that an unset service in the next case is really absent.
        Unpublish();
    }
}

TEST_F(DesktopIdle, AFailingOrSilentServiceCountsAsNone)
{
    screenSaver_.value = QVariant(uint(4));
    Publish(kMutter, mutter_);
    Publish(kScreenSaver, screenSaver_);
    for (const Answer answer : {Answer::Error, Answer::Silent}) {
        SCOPED_TRACE(answer == Answer::Error ? "error" : "silent");
        mutter_.answer = answer;
        QElapsedTimer elapsed;
        elapsed.start();
        // Watching anew drops the answer kept from the round before; otherwise the check for
        // nullopt would fail in the second round.
        plat::WatchDesktopIdle(programBus_);
        // Asking never waits for the answer.
        EXPECT_EQ(plat::DesktopLastInputTick(), std::nullopt);
        EXPECT_TRUE(QTest::qWaitFor([] { return plat::DesktopLastInputTick().has_value(); }, kWaitMs));
        EXPECT_LT(elapsed.elapsed(), 3000); // a silent service is given up after 1 s
        // The screen saver's 4 s, reached only after Mutter's question has failed or timed out.
        EXPECT_EQ(plat::DesktopLastInputTick(), kNow - 4000);
    }
}

TEST_F(DesktopIdle, AnAnswerIsAskedAgainOnlyWhenASecondOld)
{
    mutter_.value = QVariant(qulonglong(2000));
    Publish(kMutter, mutter_);
    WatchAndWait();
    ASSERT_EQ(mutter_.asked, 1);

    // Within the second: the kept answer, no question; the last input stays put as time goes on.
    mutter_.value = QVariant(qulonglong(0));
    // One millisecond short of the limit. The fake would now say 0, so an unchanged result shows
    // that the kept answer was used.
    now_ += 999;
    EXPECT_EQ(plat::DesktopLastInputTick(), kNow - 2000);
    EXPECT_FALSE(plat::DesktopIdlePending());

    now_ += 1;
    // At exactly 1000 ms this read still returns the kept answer, but it also sends the new
    // question, which the wait below sees through.
    EXPECT_EQ(plat::DesktopLastInputTick(), kNow - 2000); // the new answer is on its way
    EXPECT_TRUE(QTest::qWaitFor([] { return !plat::DesktopIdlePending(); }, kWaitMs));
    EXPECT_EQ(mutter_.asked, 2);
    // Idle 0 is counted from the present clock, so the result is kNow + 1000.
    EXPECT_EQ(plat::DesktopLastInputTick(), now_);
}

TEST_F(DesktopIdle, WithoutAnyServiceTheDesktopIsAskedAgainAfterAMinute)
{
    WatchAndWait();
    ASSERT_EQ(plat::DesktopLastInputTick(), std::nullopt);
    mutter_.value = QVariant(qulonglong(1500));
    Publish(kMutter, mutter_);
    // Mutter is on the bus by now, yet at 59,999 ms nothing is asked: its appearance alone does
    // not prompt a question.
    now_ += 59'999;
    EXPECT_EQ(plat::DesktopLastInputTick(), std::nullopt);
    EXPECT_FALSE(plat::DesktopIdlePending());
    now_ += 1;
    // Called for its side effect: at 60,000 ms the read sends the question again.
    plat::DesktopLastInputTick();
    EXPECT_TRUE(QTest::qWaitFor([] { return !plat::DesktopIdlePending(); }, kWaitMs));
    EXPECT_EQ(plat::DesktopLastInputTick(), now_ - 1500);
}

TEST_F(DesktopIdle, LastInputIsTheNewerOfTheDesktopsAndTheProgramsOwn)
{
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
    ASSERT_FALSE(none.isConnected());
    plat::WatchDesktopIdle(none);
    // The clock is set back so that the program's own input is stamped 9 s before kNow.
    now_ = kNow - 9000;
    plat::NoteApplicationInput();
    now_ = kNow;
    EXPECT_EQ(plat::DesktopLastInputTick(), std::nullopt);
    EXPECT_EQ(plat::GetLastInputTick(), kNow - 9000) << "no bus: the program's own input";
    QDBusConnection::disconnectFromBus("none");

    mutter_.value = QVariant(qulonglong(3000));
    Publish(kMutter, mutter_);
    // The desktop's 4,997,000 is newer than the program's 4,991,000 and wins.
    WatchAndWait();
    EXPECT_EQ(plat::GetLastInputTick(), kNow - 3000) << "input elsewhere on the desktop";
    // Only 500 ms after the answer, so it is still the kept one; the program's input at 5,000,500
    // now beats it.
    now_ = kNow + 500;
    plat::NoteApplicationInput();
    EXPECT_EQ(plat::GetLastInputTick(), kNow + 500) << "input to the program since the answer";
}

} // namespace
