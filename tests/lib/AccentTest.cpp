/*
 * Checks the accent colour lookup from the stored registry value to the colour a caller gets: the
 * lightness adjustment, the defaults, the caching interval and the quiet variant used while
 * painting. The tests write AccentColor into a temporary user store, move a substitute clock, then
 * ask for a colour. The cache outlives a single test, so a changed value shows only after the
 * clock has moved far enough. That is why nearly every store is followed by an advance of 31
 * seconds.
 */
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <optional>
#include <sqlite3.h>
#include <gtest/gtest.h>

#include "lib/Lumo.Components.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestTiming.h"

using namespace lumo;
using plat::TColor;

namespace {

// Each test gets its own store and a clock a day past the previous test's, so the
// process-wide accent cache always reads on a test's first call.
class Accent : public ::testing::Test {
protected:
    // The static day counter lives as long as the process and the fixture does not, so each test
    // starts a full day away from the last cached read, far beyond the interval.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, dir_.filePath(QStringLiteral("user.db")));
        static int day = 0;
        now_ = QDateTime(QDate(2030, 1, 1), QTime(12, 0)).addDays(++day);
        // The installed function reads now_ at every call, so Advance takes effect without
        // installing the clock again.
        clock_.emplace([this](plat::TEnvironment &process) { process.Now = [this] { return now_; }; });
    }
    // Runs while dir_ still exists, so the registry is pointed elsewhere before the directory
    // holding user.db is deleted.
    void TearDown() override
    {
        plat::TRegistry::SetStoreLocation(plat::HKEY_CURRENT_USER, QString());
    }

    // A failed open ends only this helper, because ASSERT_TRUE returns from the function it stands
    // in; the calling test goes on with the failure recorded.
    static void Store(const std::function<void(plat::TRegistry &)> &write)
    {
        plat::TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QStringLiteral("Software\\Microsoft\\Windows\\DWM"), true));
        write(registry);
    }
    // The cast keeps the bit pattern: 0xFFD77800 is written as the negative integer -2656256 and
    // must come back as the same colour.
    static void StoreAccent(uint32_t value)
    {
        Store([value](plat::TRegistry &r) { r.WriteInteger(QStringLiteral("AccentColor"), int32_t(value)); });
    }
    void Advance(int64_t ms) { now_ = now_.addMSecs(ms); }

    QTemporaryDir dir_;
    QDateTime now_;
    // Declared after now_ and so destroyed before it, since the installed clock reads that member.
    std::optional<testsvc::TScopedEnvironment> clock_;
};

// Lightness is the integer mean of the channels, and the adjustment adds one offset to all three
// to reach the band 110 to 155. For 0x123456 the mean is 156 / 3 = 52, so each channel rises by
// 58: 0x12 to 0x4C, 0x34 to 0x6E, 0x56 to 0x90.
TEST_F(Accent, StoredAccentAndItsAdjustment)
{
    struct Case {
        uint32_t stored;
        TColor accent, adjusted;
    };
    const Case cases[] = {
        {0xFFD77800, 0xD77800, 0xD77800}, // L 111: inside the band
        {0xFF400000, 0x400000, 0x995959}, // L 21: lightened by 89
        {0xFFF0F0F0, 0xF0F0F0, 0x9B9B9B}, // L 240: darkened by 85
        {0xFF6E6E6E, 0x6E6E6E, 0x6E6E6E}, // L exactly 110
        {0xFF9B9B9B, 0x9B9B9B, 0x9B9B9B}, // L exactly 155
        {0xFF6D6E6E, 0x6D6E6E, 0x6E6F6F}, // L 109: lifted by one
        {0x00123456, 0x123456, 0x4C6E90}, // below $FF000000: kept whole
    };
    for (const Case &c : cases) {
        StoreAccent(c.stored);
        Advance(31000);
        EXPECT_EQ(GetAccentColor(acAccent), c.accent) << std::hex << c.stored;
        EXPECT_EQ(GetAccentColor(acAccentAdjust), c.adjusted) << std::hex << c.stored;
    }
}

TEST_F(Accent, WithoutAStoredValueTheDefaultsHold)
{
    EXPECT_EQ(GetAccentColor(acAccent), 0xD77800);
    EXPECT_EQ(GetAccentColor(acAccentAdjust), 0xD77800);
    EXPECT_EQ(GetAccentColor(acNone), 0xD47800);
    EXPECT_EQ(GetAccentColor(acAccentCustom), 0xC57517);
    // A value outside the enumeration gives the same colour as acNone.
    EXPECT_EQ(GetAccentColor(static_cast<CAccentColor>(17)), 0xD47800);

    Store([](plat::TRegistry &) {}); // the key without the value
    // Without this step the default could still come from the cached first read and would prove
    // nothing about the empty key.
    Advance(31000);
    EXPECT_EQ(GetAccentColor(acAccent), 0xD77800);
}

TEST_F(Accent, CacheRereadsOnlyAfterMoreThan30WholeSeconds)
{
    StoreAccent(0xFF112233);
    EXPECT_EQ(GetAccentColor(acAccent), 0x112233) << "the first call reads at once";
    StoreAccent(0xFF445566);
    const struct {
        int64_t advanceMs;
        TColor expected;
    } steps[] = {
        {30000, 0x112233}, // 30 s: cached
        {999, 0x112233},   // 30.999 s: still 30 whole seconds
        {1, 0x445566},     // 31 s: read again
    };
    // The advances add up, so the reads happen 30, 30.999 and 31 seconds after the first one.
    for (const auto &step : steps) {
        Advance(step.advanceMs);
        EXPECT_EQ(GetAccentColor(acAccent), step.expected);
    }
    // A clock that jumps back counts by its distance too.
    StoreAccent(0xFF778899);
    // Returns to the moment of the first read, 31 seconds before the latest one.
    Advance(-31000);
    EXPECT_EQ(GetAccentColor(acAccent), 0x778899);
}

TEST_F(Accent, WrongTypeRaisesAndIsRetriedOnlyAfterTheInterval)
{
    Store([](plat::TRegistry &r) { r.WriteString(QStringLiteral("AccentColor"), QStringLiteral("blue")); });
    EXPECT_THROW(GetAccentColor(acAccent), plat::ERegistryException);

    Advance(10000);
    EXPECT_EQ(GetAccentColor(acAccent), 0xD77800) << "the cache holds the default after the failed read";
    EXPECT_EQ(GetAccentColor(acAccentAdjust), 0xD77800);

    // 10 + 21 seconds since the failed read: the cached answers in between did not restart the
    // interval.
    Advance(21000);
    EXPECT_THROW(GetAccentColor(acAccentAdjust), plat::ERegistryException);

    StoreAccent(0xFF400000);
    Advance(31000);
    EXPECT_EQ(GetAccentColor(acAccentAdjust), 0x995959);
}

// Painting never raises and never waits long: a value of another type or a store
// locked by another process gives the default accent, and the run reports it once.
TEST_F(Accent, ThePaintReadFallsBackToTheDefaultQuietlyAndPromptly)
{
    // Static because the handler is a plain function pointer, so its lambda cannot capture a
    // local.
    static int warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &) { warnings += type == QtWarningMsg; });
    Store([](plat::TRegistry &r) { r.WriteString(QStringLiteral("AccentColor"), QStringLiteral("blue")); });
    for (int read = 0; read < 3; ++read) {
        Advance(31000);
        EXPECT_NO_THROW(EXPECT_EQ(GetAccentColorForPaint(acAccentAdjust), 0xD77800));
    }

    StoreAccent(0xFF400000);
    sqlite3 *locker = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.filePath(QStringLiteral("user.db")).toUtf8().constData(), &locker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Moves past the interval so that the paint has to go to the locked store; the default, not
    // the stored 0x400000, shows that the read failed.
    Advance(31000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_NO_THROW(EXPECT_EQ(GetAccentColorForPaint(acAccent), 0xD77800));
    EXPECT_LT(timer.elapsed(), testsvc::WallClockBound(1000)) << "a paint waited on the locked store";
    sqlite3_exec(locker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(locker);

    // The failed read was cached as well, so releasing the lock alone would not bring the new
    // value.
    Advance(31000);
    EXPECT_EQ(GetAccentColorForPaint(acAccentAdjust), 0x995959) << "read again once the store is sound";
    qInstallMessageHandler(previous);
    // Four reads failed, three on the type and one on the lock, yet they share a single warning.
    EXPECT_EQ(warnings, 1);
}

} // namespace
