/*
 * Reads, writes, creates and deletes single registry values and keys, opening a fresh registry
 * object for each operation and keeping no key open between calls. Typed reads go through
 * ReadValue, which turns a failed open or a registry exception into a fallback; typed writes go
 * through Write, which creates the key and lets exceptions reach the caller. Dates, times and
 * floats share one stored form, a double, while currency is a scaled integer of the same size. The
 * one piece of shared state is regmode, consulted whenever an access mask is built.
 */
#include "early/lib/Lumo.WinRegister.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "early/lib/Messages.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"
#include "platform/SystemInfo.h"

namespace early {

// Read each time an access mask is built, so a change reaches the next accessor but not one
// already constructed.
int regmode = 0;

namespace {

using plat::HKEY;
using plat::TRegistry;

constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;

// Day 0 of the stored scale: 1 January 1900 is day 2 and 29 December 1899 is day -1.
const QDate kDayZero(1899, 12, 30);

// Keeps the trailing separator: "A\B\C" gives "A\B\", and a path without a separator gives an
// empty text, which IsRootPath takes for the root key.
QString ParentPath(const QString &path) { return path.left(path.size() - WinReg::GetLastItem(path).size()); }

// A path of separators only (or none) names the root key itself.
bool IsRootPath(const QString &path) { return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty(); }

// One accessor for one operation, in the view regmode chooses.
struct Accessor {
    // Lives as long as the operation's local Accessor, so a key opened through it must not be used
    // after that scope.
    TRegistry reg;
    Accessor(HKEY hive, uint32_t access) : reg(WinReg::GetAppropriateRegMode(access)) { reg.SetRootKey(hive); }
};

// Opens a key for reading; with queryRetry a refused read is retried with query rights only.
bool OpenForReading(TRegistry &reg, const QString &key, bool queryRetry)
{
    if (reg.OpenKeyReadOnly(key))
        return true;
    if (!queryRetry)
        return false;
    // The new mask passes through GetAppropriateRegMode again; without that the retry could look
    // in another registry view than the first attempt.
    reg.SetAccess(WinReg::GetAppropriateRegMode(plat::KEY_QUERY_VALUE));
    // The false means a missing key is not created, so a read leaves the registry as it was.
    return reg.OpenKey(key, false);
}

[[noreturn]] void RaiseKeyError(int code)
{
    // The text depends on the code alone: 5 gives the access text and any other code gives the
    // not-found text.
    throw plat::EOSError(code, code == kErrorAccessDenied ? QStringLiteral("Access is denied")
                                                          : QStringLiteral("The system cannot find the file specified"));
}

void Say(bool emessage, const char *text)
{
    if (emessage)
        ShowMessage(QString::fromLatin1(text));
}

const char *const kReadError = "Error. Could not read from Windows Registry.";

// A typed read: the value when the key opens and read() accepts the value's type
// and size; otherwise the fallback, with the read error when emessage is true.
template <typename T>
T ReadValue(const QString &key, HKEY hive, bool emessage, bool queryRetry, T fallback,
            const std::function<std::optional<T>(TRegistry &)> &read)
{
    // Built outside the try block, so an exception raised while setting up the accessor reaches
    // the caller instead of becoming the fallback.
    Accessor access(hive, plat::KEY_READ);
    std::optional<T> value;
    try {
        if (OpenForReading(access.reg, key, queryRetry))
            value = read(access.reg);
    } catch (const plat::ERegistryException &) {
        value.reset();
    }
    if (value)
        return *value;
    // Reached by three routes: the key did not open, read() returned nothing, or a registry
    // exception was caught. Exceptions of other kinds pass through without a message.
    Say(emessage, kReadError);
    return fallback;
}

// The value's 8 bytes when it is a REG_BINARY of exactly that size.
std::optional<QByteArray> Binary8(TRegistry &reg, const QString &name)
{
    // Type and size are both checked before the data is read, so a text or a 4-byte number is
    // turned down here and never decoded as a double or an amount.
    if (reg.GetRawDataType(name) != plat::REG_BINARY || reg.GetDataSize(name) != 8)
        return std::nullopt;
    return reg.ReadBinaryData(name);
}

std::optional<double> ReadDouble(TRegistry &reg, const QString &name)
{
    // Used only as a gate; the bytes it fetched are dropped and ReadFloat decodes the value
    // itself.
    if (!Binary8(reg, name))
        return std::nullopt;
    return reg.ReadFloat(name);
}

// Whether a stored day count names a moment of the years 1 to 9999, the years a
// date-time holds. NaN and the infinities compare false.
bool IsDateTimeDays(double days)
{
    static const double first = double(kDayZero.daysTo(QDate(1, 1, 1)));
    static const double last = double(kDayZero.daysTo(QDate(9999, 12, 31)));
    // The bounds are one day wider because the fraction moves away from zero on both sides: 1
    // January of year 1 is day -693593, and its 18:00 is -693593.75. At the other end 31 December
    // 9999 is 2958465, so 2958465.99 still passes and 2958466 does not.
    return days > first - 1 && days < last + 1;
}

// The fallback is the local date and time of the call, as a stored date-time is
// local: written back, it names the same moment.
QDateTime ReadDateTime(const QString &name, const QString &key, HKEY hive, bool emessage)
{
    const QDateTime now = plat::Now().toLocalTime(); // taken before anything else
    return ReadValue<QDateTime>(key, hive, emessage, false, now, [&](TRegistry &reg) -> std::optional<QDateTime> {
        const std::optional<double> days = ReadDouble(reg, name);
        // The range check must come before DaysToDateTime, whose cast to a 64-bit integer needs a
        // finite number of moderate size.
        if (!days || !IsDateTimeDays(*days))
            return std::nullopt;
        return DaysToDateTime(*days);
    });
}

const char *const kCurrencyError = "Error. The value does not fit a currency.";

// The amount x 10000 as a signed 64-bit integer; nothing for NaN, an infinity or
// an amount beyond that range.
std::optional<int64_t> CurrencyUnits(double amount)
{
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    // Rounds to the nearest unit instead of cutting off: 1.23456 becomes 12345.6 and then 12346,
    // which reads back as 1.2346.
    const double scaled = std::nearbyint(amount * 10000.0);
    // The test is negated so that NaN, which fails both comparisons, is refused too. The upper
    // bound is exclusive because 2^63 itself does not fit a signed 64-bit integer, while -2^63
    // does.
    if (!(scaled >= -kLimit && scaled < kLimit))
        return std::nullopt;
    return int64_t(scaled);
}

// Opens (creating) the key with write rights and writes one value.
void Write(const QString &key, HKEY hive, const std::function<void(TRegistry &)> &write)
{
    // The callback runs while this accessor is alive and before Write returns, which is why the
    // callers' lambdas may capture their arguments by reference.
    Accessor access(hive, plat::KEY_WRITE);
    if (!access.reg.OpenKey(key, true))
        RaiseKeyError(kErrorAccessDenied);
    write(access.reg);
}

} // namespace

// Joins the day number and the time of day: 1 January 1900 06:00 gives 2.25, and 29 December 1899
// 06:00 gives -1.25, not -0.75. The date and time are taken as the value holds them, without a
// time zone conversion, so pass local time.
double DateTimeToDays(const QDateTime &value)
{
    const double day = double(kDayZero.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the day zero the fraction still counts forward from midnight.
    return day < 0 ? day - fraction : day + fraction;
}

// Reverses DateTimeToDays: -1.25 splits into day -1 and fraction 0.25, hence 29 December 1899
// 06:00. Truncating toward zero matters here, as rounding down would give day -2. Values between
// -1 and 0 fall on day 0, so -0.25 and 0.25 name the same moment.
QDateTime DaysToDateTime(double days)
{
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    // A fraction just below 1 can round up to 86400000, which is no valid time of day; the cap
    // keeps it at 23:59:59.999 of the same day.
    const int msecs = int(std::min<double>(plat::Round(fraction * 86400000.0), 86399999));
    return QDateTime(kDayZero.addDays(int64_t(whole)), QTime::fromMSecsSinceStartOfDay(msecs));
}

// The registry operations are static, so an instance carries nothing but these three descriptive
// texts.
WinReg::WinReg(QObject *AOwner) : QObject(AOwner)
{
    FAuthor = QStringLiteral("Lumora Software");
    FSite = QStringLiteral("https://lumorasoftware.example/");
    FVersion = QStringLiteral("1.1");
}

void WinReg::SetRegMode(int mode) { regmode = mode; }

// Adds at most one view flag and leaves the requested rights untouched. Each mask used here must
// pass through it, or that operation would work in a different view from the others.
uint32_t WinReg::GetAppropriateRegMode(uint32_t access)
{
    if (regmode == 1)
        return access | plat::KEY_WOW64_32KEY;
    if (regmode == 2)
        return access | plat::KEY_WOW64_64KEY;
    return access;
}

QString WinReg::GetLastItem(const QString &path)
{
    const qsizetype at = path.lastIndexOf(QLatin1Char('\\'));
    return at < 0 ? path : path.mid(at + 1);
}

bool WinReg::CreateKey(const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    Accessor access(hiveid, plat::KEY_ALL_ACCESS);
    try {
        const QString last = GetLastItem(KeyLocation);
        // Opening with true creates missing parents. The existence test comes first, so a key that
        // is already there counts as success and is not created again.
        if (access.reg.OpenKey(ParentPath(KeyLocation), true) &&
            (access.reg.KeyExists(last) || access.reg.CreateKey(last)))
            return true;
    } catch (const plat::ERegistryException &) {
    }
    Say(emessage, "Could not create registry key. Acess Denied");
    return false;
}

bool WinReg::KeyExists(const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    Accessor access(hiveid, plat::KEY_READ);
    try {
        // The root always opens, so a key right under it is a plain yes or no.
        const QString parent = ParentPath(KeyLocation);
        // For a key right under the root no open is needed, since the accessor already stands on
        // the root key. For "A\B\C" the parent "A\B\" must open first; if it does not, the answer
        // is false with the read message, whereas a missing last key gives a silent false.
        if (IsRootPath(parent) || OpenForReading(access.reg, parent, true))
            return access.reg.KeyExists(GetLastItem(KeyLocation));
    } catch (const plat::ERegistryException &) {
    }
    Say(emessage, "A READ error occured.");
    return false;
}

// With a trailing separator the last item is empty and names the parent key itself,
// so the parent is what gets deleted.
bool WinReg::DeleteKey(const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    Accessor access(hiveid, plat::KEY_ALL_ACCESS);
    try {
        const QString last = GetLastItem(KeyLocation);
        if (access.reg.OpenKey(ParentPath(KeyLocation), true)) {
            // An absent key is reported when emessage is true, yet the result is true, because the
            // state asked for already holds. Callers cannot tell the two successes apart by the
            // result.
            if (!access.reg.KeyExists(last)) {
                Say(emessage, "Could not delete registry key because the key does not exist.");
                return true;
            }
            if (access.reg.DeleteKey(last))
                return true;
        }
    } catch (const plat::ERegistryException &) {
    }
    Say(emessage, "Could not delete registry key. Acess Denied");
    return false;
}

bool WinReg::GetValueExists(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool)
{
    Accessor access(hiveid, plat::KEY_READ);
    // Any failed open raises the not-found error, so false from this method means that the key
    // opened and the value is absent. The message flag is ignored.
    if (!OpenForReading(access.reg, KeyLocation, true))
        RaiseKeyError(kErrorFileNotFound);
    return access.reg.ValueExists(ItemName);
}

void WinReg::DeleteSubItem(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool)
{
    Accessor access(hiveid, plat::KEY_ALL_ACCESS);
    if (!access.reg.OpenKey(KeyLocation, true))
        RaiseKeyError(kErrorAccessDenied);
    // Testing first makes deleting an absent value a quiet no-op.
    if (access.reg.ValueExists(ItemName))
        access.reg.DeleteValue(ItemName);
}

// A missing value or an empty text reads as empty text without a message; only a
// value of another type (or a key that cannot be opened) is a read error.
QString WinReg::GetStringValue(const QString &StringName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadValue<QString>(KeyLocation, hiveid, emessage, false, QString(),
                              [&](TRegistry &reg) -> std::optional<QString> { return reg.ReadString(StringName); });
}

int32_t WinReg::GetIntValue(const QString &IntName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    // A stored 0 and a failed read both return 0; only the message, when asked for, tells them
    // apart. A refused open is retried with query rights.
    return ReadValue<int32_t>(KeyLocation, hiveid, emessage, true, 0,
                              [&](TRegistry &reg) -> std::optional<int32_t> { return reg.ReadInteger(IntName); });
}

bool WinReg::GetBooleanValue(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadValue<bool>(KeyLocation, hiveid, emessage, true, false,
                           [&](TRegistry &reg) -> std::optional<bool> { return reg.ReadBool(ItemName); });
}

double WinReg::GetFloatValue(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadValue<double>(KeyLocation, hiveid, emessage, false, 0.0,
                             [&](TRegistry &reg) { return ReadDouble(reg, ItemName); });
}

// Floats and currencies are both 8-byte binary values, so the size check cannot tell them apart; a
// value must be read by the getter that matches its writer.
double WinReg::GetCurrencyValue(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadValue<double>(KeyLocation, hiveid, emessage, true, 0.0, [&](TRegistry &reg) -> std::optional<double> {
        const auto bytes = Binary8(reg, ItemName);
        if (!bytes)
            return std::nullopt;
        // Undoes the scaling of WriteCurrency: stored units of 12345 give 1.2345.
        return qFromLittleEndian<int64_t>(bytes->constData()) / 10000.0;
    });
}

QDateTime WinReg::GetDateTimeValue(const QString &StringName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadDateTime(StringName, KeyLocation, hiveid, emessage);
}

QDateTime WinReg::GetDateValue(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    return ReadDateTime(ItemName, KeyLocation, hiveid, emessage);
}

QDateTime WinReg::GetTimeValue(const QString &ItemName, const QString &KeyLocation, HKEY hiveid, bool emessage)
{
    // Returns a full date-time, so a value stored by WriteTime as 0.25 comes back as 30 December
    // 1899 06:00 and the caller takes its time part. On failure it is the current moment.
    return ReadDateTime(ItemName, KeyLocation, hiveid, emessage);
}

void WinReg::WriteStringValue(const QString &ItemName, const QString &KeyLocation, const QString &Text, HKEY hiveid, bool)
{
    Write(KeyLocation, hiveid, [&](TRegistry &reg) { reg.WriteString(ItemName, Text); });
}

void WinReg::WriteIntValue(const QString &ItemName, const QString &KeyLocation, int32_t Value, HKEY hiveid, bool)
{
    Write(KeyLocation, hiveid, [&](TRegistry &reg) { reg.WriteInteger(ItemName, Value); });
}

void WinReg::WriteBooleanValue(const QString &ItemName, const QString &KeyLocation, bool Value, HKEY hiveid, bool)
{
    Write(KeyLocation, hiveid, [&](TRegistry &reg) { reg.WriteBool(ItemName, Value); });
}

void WinReg::WriteFloatValue(const QString &ItemName, const QString &KeyLocation, double Value, HKEY hiveid, bool)
{
    Write(KeyLocation, hiveid, [&](TRegistry &reg) { reg.WriteFloat(ItemName, Value); });
}

void WinReg::WriteCurrency(const QString &ItemName, const QString &KeyLocation, double Value, HKEY hiveid, bool)
{
    // Converted before the key is opened, so a refused amount neither creates the key nor changes
    // the stored value.
    const std::optional<int64_t> units = CurrencyUnits(Value);
    if (!units)
        throw plat::EConvertError(QString::fromLatin1(kCurrencyError));
    // Fixes the byte order to the one GetCurrencyValue decodes, whatever the host's own order is.
    const int64_t little = qToLittleEndian(*units);
    const QByteArray bytes(reinterpret_cast<const char *>(&little), sizeof little);
    Write(KeyLocation, hiveid, [&](TRegistry &reg) { reg.WriteBinaryData(ItemName, bytes); });
}

void WinReg::WriteDateTimeValue(const QString &ItemName, const QString &KeyLocation, const QDateTime &TimeDateValue,
                                HKEY hiveid, bool emessage)
{
    WriteFloatValue(ItemName, KeyLocation, DateTimeToDays(TimeDateValue), hiveid, emessage);
}

void WinReg::WriteDate(const QString &ItemName, const QString &KeyLocation, const QDate &Value, HKEY hiveid, bool emessage)
{
    // A date has no fraction: 1 January 2000 is stored as 36526.0 and reads back as midnight. An
    // invalid QDate gives 0, since daysTo answers 0 for it.
    WriteFloatValue(ItemName, KeyLocation, double(kDayZero.daysTo(Value)), hiveid, emessage);
}

void WinReg::WriteTime(const QString &ItemName, const QString &KeyLocation, const QTime &Value, HKEY hiveid, bool emessage)
{
    // Only the fraction is stored: 18:00 is 64800000 ms, hence 0.75, on day 0.
    WriteFloatValue(ItemName, KeyLocation, Value.msecsSinceStartOfDay() / 86400000.0, hiveid, emessage);
}

// The argument's static type picks the overload and with it the stored form: 5 goes out as an
// integer and 5.0 as a float. A 64-bit integer matches none exactly and is ambiguous, so convert
// it first.
void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, const QString &Value, HKEY hiveid, bool emessage)
{
    WriteStringValue(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, int32_t Value, HKEY hiveid, bool emessage)
{
    WriteIntValue(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, bool Value, HKEY hiveid, bool emessage)
{
    WriteBooleanValue(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, double Value, HKEY hiveid, bool emessage)
{
    WriteFloatValue(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, const QDateTime &Value, HKEY hiveid, bool emessage)
{
    WriteDateTimeValue(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, const QDate &Value, HKEY hiveid, bool emessage)
{
    WriteDate(ItemName, KeyLocation, Value, hiveid, emessage);
}

void WinReg::WriteValue(const QString &ItemName, const QString &KeyLocation, const QTime &Value, HKEY hiveid, bool emessage)
{
    WriteTime(ItemName, KeyLocation, Value, hiveid, emessage);
}

} // namespace early
