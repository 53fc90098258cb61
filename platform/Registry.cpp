/*
 * Offers Windows-style registry access on top of database files. A key argument becomes a path
 * below the current root, the database for that root is opened on demand, and the key is looked up
 * by its path again in each operation, so no key id is kept between calls. Typed reads and writes
 * meet in ReadTyped and WriteRaw, which raise ERegistryException, while the encoders fix a
 * little-endian byte layout. Open a key before working with values, because they are addressed
 * through its path. The table of database locations is shared by the whole process and guarded by
 * a mutex.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/Exceptions.h"
#include "platform/Paths.h"
#include "platform/RegistryStore.h"

namespace plat {

namespace {
// Replacements for the default database files, keyed by root; a root without an entry uses
// DefaultLocation. Hold the lock for every access to the table.
struct Locations {
    std::mutex lock;
    QHash<uint32_t, QString> overrides;
};
Locations &StoreLocations()
{
    static Locations locations;
    return locations;
}

// The classes root counts as a user root, so by default it shares one database file with
// HKEY_CURRENT_USER.
bool IsUserRoot(HKEY root) { return root == HKEY_CURRENT_USER || root == HKEY_CLASSES_ROOT; }

QString DefaultLocation(HKEY root)
{
    if (IsUserRoot(root))
        return XdgConfigHome() + QStringLiteral("/LumoraSoftware/registry.db");
    return QStringLiteral("/var/lib/lumora/registry.db");
}

// Lookups and key creation both hand this name to the store, which keeps roots that share a
// database file apart. Changing a name would cut off the keys saved under it.
QString RootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    // An unlisted root is named by its number in eight hex digits, so 0x1A gives HKEY_0000001a.
    return QStringLiteral("HKEY_%1").arg(static_cast<uint32_t>(root), 8, 16, QLatin1Char('0'));
}

[[noreturn]] void RaiseInvalidType(const QString &name)
{
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}
[[noreturn]] void RaiseGetFailed(const QString &name)
{
    throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}
[[noreturn]] void RaiseSetFailed(const QString &name)
{
    throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

// Text in the registry's layout: UTF-16LE with a terminating zero.
QByteArray EncodeText(const QString &text)
{
    QByteArray bytes;
    // Two bytes for each UTF-16 unit plus the terminator: "AB" takes 6 bytes, 41 00 42 00 00 00.
    bytes.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        const char16_t unit = qToLittleEndian(c.unicode());
        bytes.append(reinterpret_cast<const char *>(&unit), 2);
    }
    bytes.append(2, '\0');
    return bytes;
}

QString DecodeText(const QByteArray &bytes)
{
    QString text;
    // Stops at the first zero unit or at the end of the data, so text without a terminator is
    // still read whole. An odd last byte is ignored: 5 bytes give at most two units.
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        char16_t unit;
        std::memcpy(&unit, bytes.constData() + at, 2);
        unit = qFromLittleEndian(unit);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

template <typename T> QByteArray EncodeNumber(T value)
{
    const T little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&little), sizeof(T));
}

// The data must hold at least sizeof(T) bytes, as nothing is checked here; callers ensure it
// through ReadTyped's exactSize or their own loop bound. Copying avoids an unaligned read.
template <typename T> T DecodeNumber(const QByteArray &bytes)
{
    T value;
    std::memcpy(&value, bytes.constData(), sizeof(T));
    return qFromLittleEndian(value);
}

// REG_NONE also ends in rdUnknown, so GetDataType gives rdUnknown for a missing value.
TRegDataType DataTypeOf(uint32_t type)
{
    switch (type) {
    case REG_SZ:
        return TRegDataType::rdString;
    case REG_EXPAND_SZ:
        return TRegDataType::rdExpandString;
    case REG_DWORD:
        return TRegDataType::rdInteger;
    case REG_BINARY:
        return TRegDataType::rdBinary;
    case REG_MULTI_SZ:
        return TRegDataType::rdMultiString;
    case REG_QWORD:
        return TRegDataType::rdInt64;
    default:
        return TRegDataType::rdUnknown;
    }
}
} // namespace

// No database is opened here; the first operation that needs one does it through Store.
TRegistry::TRegistry(uint32_t access) : access_(access), busyTimeoutMs_(RegistryStore::kDefaultBusyTimeoutMs) {}

TRegistry::~TRegistry() = default;

// An empty path removes the override. Existing TRegistry objects follow a change at their next
// access, because Store compares the path each time.
void TRegistry::SetStoreLocation(HKEY root, const QString &path)
{
    std::lock_guard guard(StoreLocations().lock);
    if (path.isEmpty())
        StoreLocations().overrides.remove(static_cast<uint32_t>(root));
    else
        StoreLocations().overrides.insert(static_cast<uint32_t>(root), path);
}

QString TRegistry::StoreLocation(HKEY root)
{
    std::lock_guard guard(StoreLocations().lock);
    // The default is worked out even when an override exists, and while the lock is held.
    // DefaultLocation must therefore not call back into StoreLocation: the mutex is not recursive.
    return StoreLocations().overrides.value(static_cast<uint32_t>(root), DefaultLocation(root));
}

void TRegistry::SetRootKey(HKEY root)
{
    CloseKey();
    // The open database is kept when the new root lives in the same file, as the two user roots do
    // by default.
    if (root_ != root && store_ && store_->Path() != StoreLocation(root))
        store_.reset();
    root_ = root;
}

bool TRegistry::WantsWrite() const
{
    return (access_ & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
}

// When both view flags are set, the 64-bit view wins.
bool TRegistry::Wow64_32() const { return (access_ & KEY_WOW64_32KEY) != 0 && (access_ & KEY_WOW64_64KEY) == 0; }

// The absolute path (below the root) that a key argument names: a leading "\"
// starts at the root, otherwise it continues from the open key. Empty elements
// (doubled or trailing separators) are dropped. In the 32-bit view the machine's
// Software branch is redirected to Software\WOW6432Node, as on 64-bit Windows.
QStringList TRegistry::Resolve(const QString &key) const
{
    QStringList path = key.startsWith(QLatin1Char('\\')) ? QStringList() : currentPath_;
    path += key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // In the 32-bit view \Software\App becomes Software\WOW6432Node\App. The check of the second
    // element keeps a path that continues from an already redirected open key from being
    // redirected twice.
    if (Wow64_32() && root_ == HKEY_LOCAL_MACHINE && !path.isEmpty() &&
        path[0].compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0 &&
        (path.size() < 2 || path[1].compare(QLatin1String("WOW6432Node"), Qt::CaseInsensitive) != 0))
        path.insert(1, QStringLiteral("WOW6432Node"));
    return path;
}

// The database for the current root, reopened for writing when a write needs it;
// nullptr when the store is empty (reading) or refused to this process (writing).
RegistryStore *TRegistry::Store(bool forWrite)
{
    const QString path = StoreLocation(root_);
    // A writable database also serves reads, but one opened for reading is replaced when a write
    // comes. Pointers from an earlier Store call must not be used after the next one.
    if (store_ && store_->Path() == path && (store_->Writable() || !forWrite))
        return store_.get();
    store_ = RegistryStore::Open(path, forWrite, busyTimeoutMs_);
    return store_.get();
}

// On failure the previously open key stays open, since the path is only taken over once an id was
// found or created.
bool TRegistry::OpenKey(const QString &key, bool canCreate)
{
    const QStringList path = Resolve(key);
    RegistryStore *store = Store(WantsWrite());
    if (store == nullptr && WantsWrite())
        return false;
    int64_t id = store != nullptr ? store->FindKey(RootName(root_), path) : 0;
    if (id == 0 && canCreate) {
        // Creating needs a writable store even if the object was set up for reading only; the new
        // pointer replaces the one fetched above.
        store = Store(true);
        if (store == nullptr)
            return false;
        id = store->CreateKey(RootName(root_), path);
    }
    if (id == 0)
        return false;
    currentPath_ = path;
    hasCurrentKey_ = true;
    return true;
}

// The reduced access stays in force for the object afterwards, so later WriteRaw calls raise an
// error. Only the 32/64-bit view flags survive.
bool TRegistry::OpenKeyReadOnly(const QString &key)
{
    access_ = KEY_READ | (access_ & (KEY_WOW64_32KEY | KEY_WOW64_64KEY));
    return OpenKey(key, false);
}

void TRegistry::CloseKey()
{
    currentPath_.clear();
    hasCurrentKey_ = false;
}

// The key is created but does not become the open key; call OpenKey for that.
bool TRegistry::CreateKey(const QString &key)
{
    RegistryStore *store = Store(true);
    if (store == nullptr)
        throw ERegistryException(QStringLiteral("Failed to create key %1").arg(key));
    store->CreateKey(RootName(root_), Resolve(key));
    return true;
}

bool TRegistry::KeyExists(const QString &key)
{
    RegistryStore *store = Store(false);
    return store != nullptr && store->FindKey(RootName(root_), Resolve(key)) != 0;
}

bool TRegistry::DeleteKey(const QString &key)
{
    // An empty argument names the open key itself, or the root when no key is open.
    const QStringList path = Resolve(key);
    if (path.isEmpty())
        return false; // a root cannot be deleted
    RegistryStore *store = Store(true);
    if (store == nullptr)
        return false;
    const int64_t id = store->FindKey(RootName(root_), path);
    return id != 0 && store->DeleteKey(id);
}

bool TRegistry::ValueExists(const QString &name) { return Value(name).has_value(); }

bool TRegistry::DeleteValue(const QString &name)
{
    RegistryStore *store = Store(true);
    if (store == nullptr)
        return false;
    const int64_t key = store->FindKey(RootName(root_), currentPath_);
    return key != 0 && store->DeleteValue(key, name);
}

// The open key's id in the store for reading (0 when it or the store is missing).
int64_t TRegistry::CurrentKeyId(RegistryStore *&store)
{
    // The store is passed out along with the id. A non-zero id implies a non-null store, which is
    // why callers test only the id.
    store = Store(false);
    return store != nullptr ? store->FindKey(RootName(root_), currentPath_) : 0;
}

std::optional<RegValue> TRegistry::Value(const QString &name)
{
    RegistryStore *store = nullptr;
    const int64_t key = CurrentKeyId(store);
    return key != 0 ? store->ReadValue(key, name) : std::nullopt;
}

uint32_t TRegistry::GetRawDataType(const QString &name)
{
    const auto value = Value(name);
    return value ? value->Type : REG_NONE;
}

TRegDataType TRegistry::GetDataType(const QString &name) { return DataTypeOf(GetRawDataType(name)); }

// Gives -1 for a missing value and 0 for one without data. Text counts its terminator, so "AB" has
// size 6.
int TRegistry::GetDataSize(const QString &name)
{
    const auto value = Value(name);
    return value ? int(value->Data.size()) : -1;
}

QStringList TRegistry::GetKeyNames()
{
    RegistryStore *store = nullptr;
    const int64_t key = CurrentKeyId(store);
    return key != 0 ? store->SubKeyNames(key) : QStringList();
}

QStringList TRegistry::GetValueNames()
{
    RegistryStore *store = nullptr;
    const int64_t key = CurrentKeyId(store);
    return key != 0 ? store->ValueNames(key) : QStringList();
}

// When the key is missing, info is left unchanged.
bool TRegistry::GetKeyInfo(TRegKeyInfo &info)
{
    RegistryStore *store = nullptr;
    const int64_t key = CurrentKeyId(store);
    if (key == 0)
        return false;
    info.NumSubKeys = int(store->SubKeyNames(key).size());
    info.NumValues = int(store->ValueNames(key).size());
    return true;
}

// The value's data when it exists with one of the types (and, when exactSize is
// not negative, that size); raises the registry's errors otherwise.
QByteArray TRegistry::ReadTyped(const QString &name, std::initializer_list<uint32_t> types, int exactSize)
{
    const auto value = Value(name);
    if (!value)
        RaiseGetFailed(name);
    if (std::find(types.begin(), types.end(), value->Type) == types.end())
        RaiseInvalidType(name);
    // A wrong size is reported as a wrong type, and this check is what makes the fixed-size
    // decoding in the numeric readers valid.
    if (exactSize >= 0 && value->Data.size() != exactSize)
        RaiseInvalidType(name);
    return value->Data;
}

void TRegistry::WriteRaw(const QString &name, uint32_t type, const QByteArray &data)
{
    // Access is checked before the store is touched. The key must already exist, since a write
    // does not create it.
    if ((access_ & KEY_SET_VALUE) == 0)
        RaiseSetFailed(name);
    RegistryStore *store = Store(true);
    const int64_t key = store != nullptr ? store->FindKey(RootName(root_), currentPath_) : 0;
    if (key == 0 || !store->WriteValue(key, name, type, data))
        RaiseSetFailed(name);
}

QString TRegistry::ReadString(const QString &name)
{
    // A missing value or one without data reads as an empty string instead of raising; data of a
    // type other than text still raises.
    if (GetDataSize(name) <= 0)
        return QString();
    return DecodeText(ReadTyped(name, {REG_SZ, REG_EXPAND_SZ}, -1));
}

void TRegistry::WriteString(const QString &name, const QString &value) { WriteRaw(name, REG_SZ, EncodeText(value)); }

void TRegistry::WriteExpandString(const QString &name, const QString &value)
{
    WriteRaw(name, REG_EXPAND_SZ, EncodeText(value));
}

int32_t TRegistry::ReadInteger(const QString &name)
{
    return DecodeNumber<int32_t>(ReadTyped(name, {REG_DWORD}, sizeof(int32_t)));
}

void TRegistry::WriteInteger(const QString &name, int32_t value) { WriteRaw(name, REG_DWORD, EncodeNumber(value)); }

// Any non-zero number counts as true; a missing value raises, as in ReadInteger.
bool TRegistry::ReadBool(const QString &name) { return ReadInteger(name) != 0; }

void TRegistry::WriteBool(const QString &name, bool value) { WriteInteger(name, value ? 1 : 0); }

int64_t TRegistry::ReadInt64(const QString &name)
{
    return DecodeNumber<int64_t>(ReadTyped(name, {REG_QWORD}, sizeof(int64_t)));
}

void TRegistry::WriteInt64(const QString &name, int64_t value) { WriteRaw(name, REG_QWORD, EncodeNumber(value)); }

// A double is kept as its 8 raw bytes in a REG_BINARY value, going through a 64-bit integer to fix
// the byte order: 1.0 is 00 00 00 00 00 00 F0 3F.
double TRegistry::ReadFloat(const QString &name)
{
    const auto bits = DecodeNumber<uint64_t>(ReadTyped(name, {REG_BINARY}, sizeof(double)));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TRegistry::WriteFloat(const QString &name, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteRaw(name, REG_BINARY, EncodeNumber(bits));
}

QByteArray TRegistry::ReadBinaryData(const QString &name) { return ReadTyped(name, {REG_BINARY, REG_NONE}, -1); }

void TRegistry::WriteBinaryData(const QString &name, const QByteArray &data) { WriteRaw(name, REG_BINARY, data); }

// REG_MULTI_SZ: each text with its terminating zero, then one more zero. Empty
// entries cannot be represented (they would end the list) and are left out.
QStringList TRegistry::ReadMultiString(const QString &name)
{
    const QByteArray data = ReadTyped(name, {REG_MULTI_SZ}, -1);
    QStringList list;
    QString current;
    for (qsizetype at = 0; at + 1 < data.size(); at += 2) {
        const auto unit = DecodeNumber<char16_t>(data.mid(at, 2));
        if (unit != 0) {
            current.append(QChar(unit));
            continue;
        }
        // A zero with nothing collected before it is the end of the list. For "ab", "c" the units
        // are a b 0 c 0 0: the first two zeros each close an entry, the third stops the loop.
        if (current.isEmpty())
            break;
        list << current;
        current.clear();
    }
    // Keeps a last entry whose terminating zero is missing.
    if (!current.isEmpty())
        list << current;
    return list;
}

// The entries "a", "", "b" read back as "a", "b". An empty list is stored as the closing zero
// alone, 2 bytes.
void TRegistry::WriteMultiString(const QString &name, const QStringList &value)
{
    QByteArray data;
    for (const QString &entry : value)
        if (!entry.isEmpty())
            data += EncodeText(entry);
    data.append(2, '\0');
    WriteRaw(name, REG_MULTI_SZ, data);
}

} // namespace plat
