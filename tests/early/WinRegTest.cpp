/*
 * Checks the registry wrapper from both sides: values go in through its typed writers, come back
 * through its typed readers, and are also inspected as raw bytes through plat::TRegistry. Most
 * tests work under one key of HKEY_CURRENT_USER, while the machine hive serves for refused access
 * and for the separate registry views. The fixture's messages list holds what the wrapper would
 * have shown, so a test reads it after a call to tell a silent fallback from a reported one. That
 * list, the stores, the registry mode and the time zone are shared state, which makes the order of
 * steps inside a test matter.
 */
#include <QDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <variant>

#include "RegistryFixture.h"
#include "platform/Exceptions.h"

using early::WinReg;
using plat::HKEY_CURRENT_USER;
using plat::HKEY_LOCAL_MACHINE;

namespace {

const QString kKey = QStringLiteral("Software\\Early\\Values");
const QString kReadError = QStringLiteral("Error. Could not read from Windows Registry.");

class WinRegTest : public earlytest::RegistryFixture {
protected:
    // The raw type and size of a value as the store holds them, with the bytes of a binary.
    struct RawValue {
        // REG_NONE stands for a value that is not there, which lets a test prove that a failed
        // write stored nothing.
        uint32_t type;
        int size;
        QByteArray binary;
        bool operator==(const RawValue &) const = default;
    };
    // Looks past the wrapper at what was really stored. Bytes are fetched just for REG_BINARY;
    // other types leave binary empty, so comparisons of text and DWORD values cover type and size
    // but not content.
    static RawValue Raw(const QString &name)
    {
        // No root is chosen here, so this sees values written under HKEY_CURRENT_USER but not
        // those of the machine hive.
        plat::TRegistry reg(plat::KEY_READ);
        if (!reg.OpenKeyReadOnly(kKey))
            return {plat::REG_NONE, -1, {}};
        const uint32_t type = reg.GetRawDataType(name);
        return {type, reg.GetDataSize(name), type == plat::REG_BINARY ? reg.ReadBinaryData(name) : QByteArray()};
    }
    // Stores bytes under a type of the caller's choice, which the typed writers do not allow.
    // ASSERT_TRUE needs a void function and leaves only this helper when it fails; the calling
    // test runs on.
    static void WriteRaw(const QString &name, uint32_t type, const QByteArray &data)
    {
        plat::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(kKey, true));
        reg.WriteRaw(name, type, data);
    }
};

// Builds the expected stored bytes independently of the host's byte order: 15000 is 0x3A98, so the
// array starts 98 3A and ends in six zero bytes.
QByteArray Le64(int64_t v)
{
    const int64_t le = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char *>(&le), 8);
}

QByteArray LeDouble(double v)
{
    // The copy takes over the bit pattern. A cast to an integer would convert the number instead
    // and turn 2.5 into 2.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return Le64(int64_t(bits));
}

TEST_F(WinRegTest, EveryTypeIsStoredInItsFormatAndReadsBack)
{
    const QDateTime when(QDate(2024, 2, 29), QTime(18, 0));
    WinReg::WriteValue(QStringLiteral("text"), kKey, QStringLiteral("héllo"), HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("int"), kKey, int32_t(-42), HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("bool"), kKey, true, HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("float"), kKey, 2.5, HKEY_CURRENT_USER, false);
    WinReg::WriteCurrency(QStringLiteral("money"), kKey, 1.5, HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("when"), kKey, when, HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("date"), kKey, QDate(1900, 1, 1), HKEY_CURRENT_USER, false);
    WinReg::WriteValue(QStringLiteral("time"), kKey, QTime(6, 0), HKEY_CURRENT_USER, false);
    // In C++ a char pointer converts to bool more readily than to QString, so a literal could end
    // up as a DWORD. The REG_SZ check below guards against that.
    WinReg::WriteValue(QStringLiteral("literal"), kKey, "plain", HKEY_CURRENT_USER, false);

    // The stored formats: UTF-16 with its zero, DWORDs, 8-byte binaries.
    using R = RawValue;
    // Five UTF-16 units and the closing zero make 6 x 2 = 12 bytes; the accented letter is a
    // single unit.
    EXPECT_EQ(Raw(QStringLiteral("text")), (R{plat::REG_SZ, 12, {}}));
    EXPECT_EQ(Raw(QStringLiteral("int")), (R{plat::REG_DWORD, 4, {}}));
    EXPECT_EQ(Raw(QStringLiteral("bool")), (R{plat::REG_DWORD, 4, {}}));
    EXPECT_EQ(Raw(QStringLiteral("float")), (R{plat::REG_BINARY, 8, LeDouble(2.5)}));
    // A currency is stored as an integer count of ten-thousandths: 1.5 x 10000 = 15000.
    EXPECT_EQ(Raw(QStringLiteral("money")), (R{plat::REG_BINARY, 8, Le64(15000)}));
    // Dates are stored as days since 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(Raw(QStringLiteral("date")), (R{plat::REG_BINARY, 8, LeDouble(2.0)}));
    // A time is the fraction of a day: 6 of 24 hours is 0.25.
    EXPECT_EQ(Raw(QStringLiteral("time")), (R{plat::REG_BINARY, 8, LeDouble(0.25)}));
    // 29 February 2024 is day 45351, and 18:00 adds 18 / 24 = 0.75.
    EXPECT_EQ(Raw(QStringLiteral("when")), (R{plat::REG_BINARY, 8, LeDouble(45351.75)}));
    EXPECT_EQ(Raw(QStringLiteral("literal")).type, plat::REG_SZ);

    // The reads ask for messages, so the empty list at the end proves that none of them took the
    // error path.
    EXPECT_EQ(WinReg::GetStringValue(QStringLiteral("text"), kKey, HKEY_CURRENT_USER, true), QStringLiteral("héllo"));
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("int"), kKey, HKEY_CURRENT_USER, true), -42);
    EXPECT_TRUE(WinReg::GetBooleanValue(QStringLiteral("bool"), kKey, HKEY_CURRENT_USER, true));
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("bool"), kKey, HKEY_CURRENT_USER, true), 1);
    EXPECT_DOUBLE_EQ(WinReg::GetFloatValue(QStringLiteral("float"), kKey, HKEY_CURRENT_USER, true), 2.5);
    EXPECT_DOUBLE_EQ(WinReg::GetCurrencyValue(QStringLiteral("money"), kKey, HKEY_CURRENT_USER, true), 1.5);
    EXPECT_EQ(WinReg::GetDateTimeValue(QStringLiteral("when"), kKey, HKEY_CURRENT_USER, true), when);
    EXPECT_EQ(WinReg::GetDateValue(QStringLiteral("date"), kKey, HKEY_CURRENT_USER, true),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // Just the time of day is compared, because the stored 0.25 carries no date of its own.
    EXPECT_EQ(WinReg::GetTimeValue(QStringLiteral("time"), kKey, HKEY_CURRENT_USER, true).time(), QTime(6, 0));
    EXPECT_TRUE(messages.isEmpty());
}

// One read of a value that cannot be read as the type: the fallback, and the read
// error only when asked for.
struct Mismatch {
    const char *name;
    std::function<void()> store;                 // what the value holds
    // Does the read with the given emessage and tells whether the answer was the type's fallback:
    // 0, false, an empty text, or the current moment for the date readers.
    std::function<bool(bool emessage)> readsAsFallback;
    bool message;                                // whether a read error is due
};

// The parameter is an index into Mismatches(), not a case itself; each test builds the list again
// and picks its entry.
class WinRegMismatchTest : public WinRegTest, public ::testing::WithParamInterface<int> {};

// Builds the table of stored values and reads. The lambdas run after this function has returned,
// so they must hold their locals by value; a captured reference to v would dangle.
std::vector<Mismatch> Mismatches()
{
    const QString v = QStringLiteral("v");
    // The text is made of digits on purpose: a reader that converted it would answer 12, so the
    // expected 0 shows that the stored type decides.
    const auto text = [v] { WinReg::WriteStringValue(v, kKey, QStringLiteral("12"), HKEY_CURRENT_USER, false); };
    const auto dword7 = [v] { WinReg::WriteIntValue(v, kKey, 7, HKEY_CURRENT_USER, false); };
    const auto none = [] {};
    const auto binary = [](const QByteArray &bytes) {
        return [bytes] {
            plat::TRegistry reg;
            reg.OpenKey(kKey, true);
            reg.WriteBinaryData(QStringLiteral("v"), bytes);
        };
    };
    // Half the size of a double or a currency, so the type is right and only the length can refuse
    // it.
    const auto bin4 = binary(QByteArray(4, '\1'));
    // Longer than 8 bytes, with a readable value in the first 8: only the size refuses them.
    const auto currencyAnd = [binary](int extra) { return binary(Le64(15000) + QByteArray(extra, '\0')); };
    // The leading 2.5 differs from the fallback 0.0, so a reader that ignored the surplus bytes
    // would be noticed.
    const auto doubleAnd = [binary](int extra) { return binary(LeDouble(2.5) + QByteArray(extra, '\0')); };
    const auto readsFloat0 = [v](bool m) { return WinReg::GetFloatValue(v, kKey, HKEY_CURRENT_USER, m) == 0.0; };
    const auto readsCurrency0 = [v](bool m) { return WinReg::GetCurrencyValue(v, kKey, HKEY_CURRENT_USER, m) == 0.0; };
    // Here the stored value equals the fallback, and the case expects no message: an empty text is
    // a valid answer, not a failed read.
    const auto emptyText = [v] { WinReg::WriteStringValue(v, kKey, QString(), HKEY_CURRENT_USER, false); };
    // A stored day count that is no date-time of the years 1 to 9999.
    const auto days = [](double value) {
        return [value] {
            plat::TRegistry reg;
            reg.OpenKey(kKey, true);
            reg.WriteBinaryData(QStringLiteral("v"), LeDouble(value));
        };
    };
    // A date read answers the date and time of the call.
    const auto readsNow = [v](QDateTime (*read)(const QString &, const QString &, plat::HKEY, bool)) {
        // The answer cannot be compared with a fixed value, so it must lie between two clock
        // readings taken around the call.
        return [v, read](bool m) {
            const QDateTime before = QDateTime::currentDateTime();
            const QDateTime result = read(v, kKey, HKEY_CURRENT_USER, m);
            return before <= result && result <= QDateTime::currentDateTime();
        };
    };
    // Text differs from the other types: a value missing from an existing key reads as empty
    // without a message, and only a missing key or a wrong type is reported. The finite day counts
    // sit just outside the range: day 2958465 is 31 December 9999, so 2958466 is one too many, and
    // day -693593 is 1 January of year 1, so -693594 is one too few.
    return {
        {"int of text", text, [v](bool m) { return WinReg::GetIntValue(v, kKey, HKEY_CURRENT_USER, m) == 0; }, true},
        {"int of missing", none, [v](bool m) { return WinReg::GetIntValue(v, kKey, HKEY_CURRENT_USER, m) == 0; }, true},
        {"bool of text", text, [v](bool m) { return !WinReg::GetBooleanValue(v, kKey, HKEY_CURRENT_USER, m); }, true},
        {"float of dword", dword7, [v](bool m) { return WinReg::GetFloatValue(v, kKey, HKEY_CURRENT_USER, m) == 0.0; }, true},
        {"float of 4 bytes", bin4, [v](bool m) { return WinReg::GetFloatValue(v, kKey, HKEY_CURRENT_USER, m) == 0.0; }, true},
        {"currency of 4 bytes", bin4, [v](bool m) { return WinReg::GetCurrencyValue(v, kKey, HKEY_CURRENT_USER, m) == 0.0; }, true},
        {"float of 9 bytes", doubleAnd(1), readsFloat0, true},
        {"float of 16 bytes", doubleAnd(8), readsFloat0, true},
        {"currency of 9 bytes", currencyAnd(1), readsCurrency0, true},
        {"currency of 16 bytes", currencyAnd(8), readsCurrency0, true},
        {"text of dword", dword7, [v](bool m) { return WinReg::GetStringValue(v, kKey, HKEY_CURRENT_USER, m).isEmpty(); }, true},
        {"text of missing", none, [v](bool m) { return WinReg::GetStringValue(v, kKey, HKEY_CURRENT_USER, m).isEmpty(); }, false},
        {"text empty", emptyText, [v](bool m) { return WinReg::GetStringValue(v, kKey, HKEY_CURRENT_USER, m).isEmpty(); }, false},
        {"text of missing key", none,
         [v](bool m) { return WinReg::GetStringValue(v, QStringLiteral("Software\\Nowhere"), HKEY_CURRENT_USER, m).isEmpty(); }, true},
        {"int of missing key", none,
         [v](bool m) { return WinReg::GetIntValue(v, QStringLiteral("Software\\Nowhere"), HKEY_CURRENT_USER, m) == 0; }, true},
        {"date-time of NaN", days(std::nan("")), readsNow(&WinReg::GetDateTimeValue), true},
        {"date of infinity", days(INFINITY), readsNow(&WinReg::GetDateValue), true},
        {"time of minus infinity", days(-INFINITY), readsNow(&WinReg::GetTimeValue), true},
        {"date-time of 1 January 10000", days(2958466.0), readsNow(&WinReg::GetDateTimeValue), true},
        {"date-time before 1 January 1", days(-693594.0), readsNow(&WinReg::GetDateTimeValue), true},
        {"date-time of 1e300 days", days(1e300), readsNow(&WinReg::GetDateTimeValue), true},
    };
}

TEST_P(WinRegMismatchTest, FallsBackAndReportsOnlyWhenAsked)
{
    const Mismatch c = Mismatches()[size_t(GetParam())];
    SCOPED_TRACE(c.name);
    // Makes sure the key exists, so that a case which stores nothing tests a missing value and not
    // a missing key.
    WinReg::CreateKey(kKey, HKEY_CURRENT_USER, false);
    c.store();
    // The silent read comes first: the list must still be empty before the second read, or the
    // final comparison could not show that exactly one message came from it.
    EXPECT_TRUE(c.readsAsFallback(false));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(c.readsAsFallback(true));
    EXPECT_EQ(messages, c.message ? QStringList{kReadError} : QStringList());
}

// The end of the range is exclusive and taken from the list itself, so an entry added to
// Mismatches() is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, WinRegMismatchTest, ::testing::Range(0, int(Mismatches().size())));

TEST_F(WinRegTest, AnyNonZeroDwordIsTrue)
{
    // 7 has more than the lowest bit set, so a reader that accepted just the 1 written for true
    // would fail.
    WinReg::WriteIntValue(QStringLiteral("seven"), kKey, 7, HKEY_CURRENT_USER, false);
    EXPECT_TRUE(WinReg::GetBooleanValue(QStringLiteral("seven"), kKey, HKEY_CURRENT_USER, true));
}

TEST_F(WinRegTest, TheFirstAndLastDayOfTheDateRangeRead)
{
    // In a negative day count the whole part names the day and the fraction still counts forward
    // from its midnight. So -693593.5 is noon on 1 January of year 1, not noon of the day before,
    // although the number is smaller than -693593.
    const std::pair<double, QDateTime> cases[] = {
        {-693593.0, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {-693593.5, QDateTime(QDate(1, 1, 1), QTime(12, 0))},
        {2958465.5, QDateTime(QDate(9999, 12, 31), QTime(12, 0))},
    };
    for (const auto &[days, when] : cases) {
        // Written raw because the test is about the reader: the day count reaches the store
        // without passing through the wrapper's own date conversion.
        WriteRaw(QStringLiteral("v"), plat::REG_BINARY, LeDouble(days));
        EXPECT_EQ(WinReg::GetDateTimeValue(QStringLiteral("v"), kKey, HKEY_CURRENT_USER, true), when) << days;
    }
    EXPECT_TRUE(messages.isEmpty());
}

// Sets the process's time zone (a POSIX TZ text) for the life of the object.
class ScopedTimeZone {
public:
    // Both members are filled before the body overwrites TZ, so they describe the state to return
    // to.
    explicit ScopedTimeZone(const char *zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has parsed; tzset makes it read the changed variable.
        tzset();
    }
    // Runs on each way out of a test, a failed ASSERT included, so the changed zone does not leak
    // into later tests.
    ~ScopedTimeZone()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    // qgetenv gives an empty array for an unset variable as well as for an empty one; this flag
    // keeps the two apart when the variable is restored.
    bool had_;
};

// The fallback is the local date and time of the call: written back, it names the
// same moment again, where a universal time read as local would move by the offset.
TEST_F(WinRegTest, DateReadsFallBackToTheLocalDateAndTimeOfTheCall)
{
    // POSIX counts offsets west of UTC as positive, hence the minus sign for a zone to the east.
    const ScopedTimeZone zone("XST-5:45"); // 5 h 45 min east of UTC, no daylight saving
    // Proves that the zone took effect: 5 x 3600 + 45 x 60 = 20700 seconds. With an offset of
    // zero, local and universal time would agree and the test could not tell them apart.
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 5 * 3600 + 45 * 60);
    // Besides giving the wrong-type case its value, this write makes the key exist, so the first
    // case meets a missing value in a present key.
    WinReg::WriteIntValue(QStringLiteral("dword"), kKey, 3, HKEY_CURRENT_USER, false);
    using Read = QDateTime (*)(const QString &, const QString &, plat::HKEY, bool);
    const struct {
        const char *name;
        Read read;
        QString value, key;
    } cases[] = {
        {"date of a missing value", &WinReg::GetDateValue, "missing", kKey},
        {"time of a dword", &WinReg::GetTimeValue, "dword", kKey},
        {"date-time in a missing key", &WinReg::GetDateTimeValue, "x", "Software\\Nowhere"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime fallback = c.read(c.value, c.key, HKEY_CURRENT_USER, true);
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_LE(before, fallback);
        EXPECT_LE(fallback, after);
        // The round trip exposes a wrong time base: a universal time taken as local would come
        // back 20,700,000 ms away.
        WinReg::WriteDateTimeValue(QStringLiteral("back"), kKey, fallback, HKEY_CURRENT_USER, false);
        const QDateTime back = WinReg::GetDateTimeValue(QStringLiteral("back"), kKey, HKEY_CURRENT_USER, true);
        // The moment passes through a double that counts days, so rounding may shift it to the
        // neighbouring millisecond.
        EXPECT_LE(std::abs(back.msecsTo(fallback)), 1) << back.toString(Qt::ISODateWithMs).toStdString() << " vs "
                                                       << fallback.toString(Qt::ISODateWithMs).toStdString();
    }
    // One error for each of the three fallback reads; reading the written value back adds none,
    // although it asks for messages too.
    EXPECT_EQ(messages, (QStringList{kReadError, kReadError, kReadError}));
}

// A currency is the amount x 10000 in 64 bits: what does not fit is not stored.
TEST_F(WinRegTest, ACurrencyThatDoesNotFitIsAConversionError)
{
    // A power of two is exact as a double, so the scaled amount is exact as well: -562949953421312
    // x 10000 = -5629499534213120000, inside the 64-bit range.
    WinReg::WriteCurrency(QStringLiteral("big"), kKey, -562949953421312.0, HKEY_CURRENT_USER, false); // -2^49 fits
    EXPECT_EQ(Raw(QStringLiteral("big")).binary, Le64(-5629499534213120000LL));
    // The largest currency is 922337203685477.5807, so the amount ending in .6 is only just too
    // large. At the other end, -1e15 x 10000 = -1e19 lies below the 64-bit minimum of about
    // -9.22e18.
    const std::pair<const char *, double> cases[] = {
        {"NaN", std::nan("")}, {"infinity", INFINITY}, {"minus infinity", -INFINITY},
        {"above the range", 922337203685477.6}, {"below the range", -1e15},
    };
    for (const auto &[name, amount] : cases) {
        SCOPED_TRACE(name);
        for (const bool emessage : {false, true}) {
            messages.clear();
            EXPECT_THROW(WinReg::WriteCurrency(QStringLiteral("c"), kKey, amount, HKEY_CURRENT_USER, emessage),
                         plat::EConvertError);
            // The key is there from the first write, so REG_NONE means that the value is absent:
            // the conversion fails before anything reaches the store.
            EXPECT_EQ(Raw(QStringLiteral("c")).type, plat::REG_NONE) << "nothing stored";
            EXPECT_TRUE(messages.isEmpty()) << "a write shows nothing, whatever emessage says";
        }
    }
}

TEST_F(WinRegTest, GetLastItem)
{
    // The result is what follows the last backslash: the whole text if there is none, and an empty
    // text after a trailing one.
    EXPECT_EQ(WinReg::GetLastItem(QStringLiteral("Software\\A\\B")), QStringLiteral("B"));
    EXPECT_EQ(WinReg::GetLastItem(QStringLiteral("B")), QStringLiteral("B"));
    EXPECT_EQ(WinReg::GetLastItem(QStringLiteral("Software\\A\\")), QString());
}

TEST_F(WinRegTest, CreateKeyMakesMissingLevelsAndIsIdempotent)
{
    EXPECT_TRUE(WinReg::CreateKey(QStringLiteral("Software\\A\\B"), HKEY_CURRENT_USER, true));
    WinReg::WriteIntValue(QStringLiteral("kept"), QStringLiteral("Software\\A\\B"), 5, HKEY_CURRENT_USER, false);
    // The second call must open the existing key, not replace it; the value written in between
    // shows that its content survives.
    EXPECT_TRUE(WinReg::CreateKey(QStringLiteral("Software\\A\\B"), HKEY_CURRENT_USER, true));
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("Software\\A"), HKEY_CURRENT_USER, true));
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("kept"), QStringLiteral("Software\\A\\B"), HKEY_CURRENT_USER, true), 5);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WinRegTest, KeyExistsOfAMissingParentIsAReadError)
{
    EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Software\\None\\B"), HKEY_CURRENT_USER, false));
    EXPECT_TRUE(messages.isEmpty());
    // To answer, KeyExists has to open the parent key. With Software\None missing it cannot look
    // for B, so it answers false and reports an error.
    EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Software\\None\\B"), HKEY_CURRENT_USER, true));
    // Messages are compared as whole texts, so the wording here has to match the wrapper's letter
    // for letter.
    EXPECT_EQ(messages, QStringList{QStringLiteral("A READ error occured.")});
    WinReg::CreateKey(QStringLiteral("Software\\None"), HKEY_CURRENT_USER, false);
    // Drops the earlier error so that the last check sees only messages of the call before it.
    messages.clear();
    EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Software\\None\\B"), HKEY_CURRENT_USER, true));
    EXPECT_TRUE(messages.isEmpty()); // the parent opens: a plain "no"
}

// The root always opens: a key right under it is there or not, also in a store
// that was never written.
TEST_F(WinRegTest, KeyExistsRightUnderTheRootIsAPlainAnswer)
{
    for (const plat::HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Software"), hive, true));
        // A leading backslash names the same key under the root.
        EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("\\Software"), hive, true));
    }
    EXPECT_TRUE(messages.isEmpty());
    WinReg::CreateKey(QStringLiteral("Software\\A"), HKEY_CURRENT_USER, false);
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("Software"), HKEY_CURRENT_USER, true));
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("\\Software"), HKEY_CURRENT_USER, true));
    EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Other"), HKEY_CURRENT_USER, true));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WinRegTest, DeleteKeyOfAMissingKeyIsTrueAndLeavesItsParent)
{
    EXPECT_TRUE(WinReg::DeleteKey(QStringLiteral("Software\\P\\Gone"), HKEY_CURRENT_USER, false));
    EXPECT_TRUE(messages.isEmpty());
    // Deleting opens the parent with creation allowed, so the call leaves Software\P behind
    // although there was nothing to delete.
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("Software\\P"), HKEY_CURRENT_USER, false)); // created
    EXPECT_TRUE(WinReg::DeleteKey(QStringLiteral("Software\\P\\Gone"), HKEY_CURRENT_USER, true));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Could not delete registry key because the key does not exist.")});
}

TEST_F(WinRegTest, DeleteKeyWithATrailingSeparatorDeletesTheParentWithEverythingBelow)
{
    WinReg::CreateKey(QStringLiteral("Software\\A\\B\\C"), HKEY_CURRENT_USER, false);
    WinReg::CreateKey(QStringLiteral("Software\\Other"), HKEY_CURRENT_USER, false);
    // After the trailing backslash the last item is empty, so the deletion falls on Software\A
    // itself, with B and C below it. The sibling key must stay.
    EXPECT_TRUE(WinReg::DeleteKey(QStringLiteral("Software\\A\\"), HKEY_CURRENT_USER, true));
    EXPECT_FALSE(WinReg::KeyExists(QStringLiteral("Software\\A"), HKEY_CURRENT_USER, false));
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("Software\\Other"), HKEY_CURRENT_USER, false));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WinRegTest, RefusedKeyOperationsReportAccessDenied)
{
    // A machine store this process may not write: a folder in place of the file.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    // mkpath makes a directory called machine.db, and a directory cannot be opened as the store's
    // file.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/machine.db")));
    plat::TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, blocked + QStringLiteral("/machine.db"));
    EXPECT_FALSE(WinReg::CreateKey(QStringLiteral("Software\\X"), HKEY_LOCAL_MACHINE, false));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(WinReg::CreateKey(QStringLiteral("Software\\X"), HKEY_LOCAL_MACHINE, true));
    EXPECT_FALSE(WinReg::DeleteKey(QStringLiteral("Software\\X"), HKEY_LOCAL_MACHINE, true));
    // Two messages for three refused calls: the first ran with emessage off and showed nothing.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Could not create registry key. Acess Denied"),
                                     QStringLiteral("Could not delete registry key. Acess Denied")}));
}

TEST_F(WinRegTest, ValueOperationsRaiseInsteadOfShowing)
{
    // emessage is on, yet the failure arrives as an exception; the empty list at the end confirms
    // that nothing was shown as well.
    EXPECT_THROW(WinReg::GetValueExists(QStringLiteral("v"), QStringLiteral("Software\\Nowhere"), HKEY_CURRENT_USER, true),
                 plat::EOSError);
    WinReg::WriteIntValue(QStringLiteral("v"), kKey, 1, HKEY_CURRENT_USER, false);
    EXPECT_TRUE(WinReg::GetValueExists(QStringLiteral("v"), kKey, HKEY_CURRENT_USER, false));
    WinReg::DeleteSubItem(QStringLiteral("v"), kKey, HKEY_CURRENT_USER, true);
    EXPECT_FALSE(WinReg::GetValueExists(QStringLiteral("v"), kKey, HKEY_CURRENT_USER, false));
    // Neither the key nor the value exists. The call creates the key and does not raise for the
    // missing value.
    WinReg::DeleteSubItem(QStringLiteral("v"), QStringLiteral("Software\\Fresh"), HKEY_CURRENT_USER, true); // creates
    EXPECT_TRUE(WinReg::KeyExists(QStringLiteral("Software\\Fresh"), HKEY_CURRENT_USER, false));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WinRegTest, RegModeAddsTheViewFlag)
{
    EXPECT_EQ(WinReg::GetAppropriateRegMode(plat::KEY_READ), plat::KEY_READ);
    // Mode 1 adds 0x200, the Windows flag for the 32-bit view, and mode 2 adds 0x100 for the
    // 64-bit view. Mode 3, like the initial state, adds nothing.
    WinReg::SetRegMode(1);
    EXPECT_EQ(WinReg::GetAppropriateRegMode(plat::KEY_READ), plat::KEY_READ | 0x200u);
    WinReg::SetRegMode(2);
    EXPECT_EQ(WinReg::GetAppropriateRegMode(plat::KEY_ALL_ACCESS), plat::KEY_ALL_ACCESS | 0x100u);
    WinReg::SetRegMode(3);
    EXPECT_EQ(WinReg::GetAppropriateRegMode(plat::KEY_WRITE), plat::KEY_WRITE);
}

TEST_F(WinRegTest, ViewsStayApartAfterSetRegMode)
{
    const QString key = QStringLiteral("Software\\Early");
    // Written before a mode is set, so 64 lands in the default view, which the later reads show to
    // be the same as the 64-bit one.
    WinReg::WriteIntValue(QStringLiteral("view"), key, 64, HKEY_LOCAL_MACHINE, false);
    WinReg::SetRegMode(1); // every later call, whoever makes it, works in the 32-bit view
    EXPECT_FALSE(WinReg::KeyExists(key, HKEY_LOCAL_MACHINE, false));
    WinReg::WriteIntValue(QStringLiteral("view"), key, 32, HKEY_LOCAL_MACHINE, false);
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("view"), key, HKEY_LOCAL_MACHINE, false), 32);
    WinReg::SetRegMode(2);
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("view"), key, HKEY_LOCAL_MACHINE, false), 64);
    WinReg::SetRegMode(3); // the default view
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("view"), key, HKEY_LOCAL_MACHINE, false), 64);
    // Deletes the key in the 32-bit view only; the final read still finds 64, so the other view is
    // untouched.
    WinReg::SetRegMode(1);
    EXPECT_TRUE(WinReg::DeleteKey(key, HKEY_LOCAL_MACHINE, false));
    WinReg::SetRegMode(0);
    EXPECT_EQ(WinReg::GetIntValue(QStringLiteral("view"), key, HKEY_LOCAL_MACHINE, false), 64);
}

TEST_F(WinRegTest, WritesAndDeletesOnAKeyThatCannotBeOpenedRaise)
{
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/machine.db")));
    plat::TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, blocked + QStringLiteral("/machine.db"));
    // These checks accept an exception of whatever type: what counts is that a refused write or
    // delete does not return normally, even with emessage on.
    EXPECT_ANY_THROW(WinReg::WriteIntValue(QStringLiteral("v"), kKey, 1, HKEY_LOCAL_MACHINE, true));
    EXPECT_ANY_THROW(WinReg::WriteStringValue(QStringLiteral("v"), kKey, QStringLiteral("x"), HKEY_LOCAL_MACHINE, true));
    EXPECT_ANY_THROW(WinReg::DeleteSubItem(QStringLiteral("v"), kKey, HKEY_LOCAL_MACHINE, true));
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
