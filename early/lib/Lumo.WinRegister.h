#pragma once
// WinReg: single registry values of eight types, keys created, tested and deleted,
// each operation with its own accessor. Reads and key operations answer a fixed
// fallback and, when emessage is true, say what went wrong in a message box;
// writes raise exceptions. SetRegMode picks the registry view (32-bit, 64-bit or
// the default) for every later operation of every caller.
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <cstdint>

#include "platform/Registry.h"

namespace early {

// 0 at start; 1 = the 32-bit view, 2 = the 64-bit view, anything else the default view.
extern int regmode;

// Date-times as the registry keeps them: days since 30 December 1899 (local time),
// the fraction being the time of day.
double DateTimeToDays(const QDateTime &value);
QDateTime DaysToDateTime(double days);

class WinReg : public QObject {
public:
    explicit WinReg(QObject *AOwner = nullptr);

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    static void SetRegMode(int mode);
    // The access mask with the view flag of regmode added.
    static uint32_t GetAppropriateRegMode(uint32_t access);
    // The text after the last "\" (all of it without one; empty after a trailing "\").
    static QString GetLastItem(const QString &path);

    static bool CreateKey(const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static bool KeyExists(const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static bool DeleteKey(const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    // Raise plat::EOSError when the key cannot be opened.
    static bool GetValueExists(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static void DeleteSubItem(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);

    // Reads: the fallback (empty, 0, false, 0.0, or the local date and time of the
    // call) when the key or the value cannot be read as its type. A stored date-time
    // that is NaN, infinite or outside the years 1 to 9999 cannot be read.
    static QString GetStringValue(const QString &StringName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static int32_t GetIntValue(const QString &IntName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static bool GetBooleanValue(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static double GetFloatValue(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static double GetCurrencyValue(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static QDateTime GetDateTimeValue(const QString &StringName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static QDateTime GetDateValue(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);
    static QDateTime GetTimeValue(const QString &ItemName, const QString &KeyLocation, plat::HKEY hiveid, bool emessage);

    // Writes create the key when missing; plat::EOSError when it cannot be opened,
    // plat::ERegistryException when the value is refused.
    static void WriteStringValue(const QString &ItemName, const QString &KeyLocation, const QString &Text, plat::HKEY hiveid, bool emessage);
    static void WriteIntValue(const QString &ItemName, const QString &KeyLocation, int32_t Value, plat::HKEY hiveid, bool emessage);
    static void WriteBooleanValue(const QString &ItemName, const QString &KeyLocation, bool Value, plat::HKEY hiveid, bool emessage);
    static void WriteFloatValue(const QString &ItemName, const QString &KeyLocation, double Value, plat::HKEY hiveid, bool emessage);
    // The amount with four decimals, stored as amount x 10000 in 64 bits. NaN, an
    // infinity or an amount beyond that range stores nothing and raises
    // plat::EConvertError; like every write it shows nothing.
    static void WriteCurrency(const QString &ItemName, const QString &KeyLocation, double Value, plat::HKEY hiveid, bool emessage);
    static void WriteDateTimeValue(const QString &ItemName, const QString &KeyLocation, const QDateTime &TimeDateValue, plat::HKEY hiveid, bool emessage);
    static void WriteDate(const QString &ItemName, const QString &KeyLocation, const QDate &Value, plat::HKEY hiveid, bool emessage);
    static void WriteTime(const QString &ItemName, const QString &KeyLocation, const QTime &Value, plat::HKEY hiveid, bool emessage);

    static void WriteValue(const QString &ItemName, const QString &KeyLocation, const QString &Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, int32_t Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, bool Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, double Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, const QDateTime &Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, const QDate &Value, plat::HKEY hiveid, bool emessage);
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, const QTime &Value, plat::HKEY hiveid, bool emessage);
    // A text literal is text (it would otherwise convert to bool).
    static void WriteValue(const QString &ItemName, const QString &KeyLocation, const char *Value, plat::HKEY hiveid, bool emessage)
    {
        WriteStringValue(ItemName, KeyLocation, QString::fromUtf8(Value), hiveid, emessage);
    }

private:
    QString FAuthor, FSite, FVersion;
};

} // namespace early
