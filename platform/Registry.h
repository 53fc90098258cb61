#pragma once
// The registry stand-in: hierarchical keys holding typed values, kept in SQLite
// databases. HKEY_CURRENT_USER and HKEY_CLASSES_ROOT live in the user's config
// folder, HKEY_LOCAL_MACHINE, HKEY_USERS and HKEY_CURRENT_CONFIG in a system
// folder that only root may write, so a refused write tells the truth about
// the process's rights. Key and value names are case-insensitive, may hold any
// character but the key separator "\" and are never used as file names.
// Values keep the Windows byte layout (REG_SZ is UTF-16 with its terminating zero),
// so sizes and types read back as they would there.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

namespace plat {

enum class HKEY : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
};
constexpr HKEY HKEY_CLASSES_ROOT = HKEY::HKEY_CLASSES_ROOT;
constexpr HKEY HKEY_CURRENT_USER = HKEY::HKEY_CURRENT_USER;
constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::HKEY_LOCAL_MACHINE;
constexpr HKEY HKEY_USERS = HKEY::HKEY_USERS;
constexpr HKEY HKEY_CURRENT_CONFIG = HKEY::HKEY_CURRENT_CONFIG;

// Access rights, with the Windows values.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr uint32_t KEY_WOW64_64KEY = 0x0100;
constexpr uint32_t KEY_WOW64_32KEY = 0x0200;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_WRITE = 0x20006;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Raw value types.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary, rdMultiString, rdInt64 };

struct TRegKeyInfo {
    int NumSubKeys = 0;
    int NumValues = 0;
};

class RegistryStore; // one open database
struct RegValue;

class TRegistry {
public:
    explicit TRegistry(uint32_t access = KEY_ALL_ACCESS);
    ~TRegistry();
    TRegistry(const TRegistry &) = delete;
    TRegistry &operator=(const TRegistry &) = delete;

    // Points a root at another database file (tests, relocation); an empty path
    // restores the default location. Affects registries opened afterwards.
    static void SetStoreLocation(HKEY root, const QString &path);
    static QString StoreLocation(HKEY root);

    HKEY RootKey() const { return root_; }
    void SetRootKey(HKEY root); // closes the current key
    uint32_t Access() const { return access_; }
    void SetAccess(uint32_t access) { access_ = access; }
    // How long a read or write waits for another process's lock on the store before
    // it fails with ERegistryException (10 s unless set; paint-time reads set it short).
    // Applies to the stores opened afterwards.
    void SetBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }

    // The open key's path below the root ("" for the root itself).
    QString CurrentPath() const { return currentPath_.join(QLatin1Char('\\')); }
    bool HasCurrentKey() const { return hasCurrentKey_; }

    // Opens a key (relative to the open key, absolute when it starts with "\"),
    // creating missing levels when canCreate; false when it does not exist or the
    // access asked for is refused. Raises ERegistryException for a damaged store.
    bool OpenKey(const QString &key, bool canCreate);
    bool OpenKeyReadOnly(const QString &key);
    void CloseKey();
    // Creates a key with missing levels; raises ERegistryException when refused.
    bool CreateKey(const QString &key);
    bool KeyExists(const QString &key);
    // Deletes a key with everything below it; false when it does not exist or is refused.
    bool DeleteKey(const QString &key);

    // Values of the open key (of the root when none is open).
    bool ValueExists(const QString &name);
    bool DeleteValue(const QString &name);
    TRegDataType GetDataType(const QString &name);
    uint32_t GetRawDataType(const QString &name); // REG_NONE when missing
    int GetDataSize(const QString &name);         // bytes; -1 when missing
    QStringList GetKeyNames();
    QStringList GetValueNames();
    bool GetKeyInfo(TRegKeyInfo &info);

    // Typed reads raise ERegistryException "Invalid data type for '<name>'" for a
    // value of another type and "Failed to get data for '<name>'" for a missing one
    // (ReadString returns "" for a missing value). Writes raise "Failed to set data
    // for '<name>'" when refused.
    QString ReadString(const QString &name);
    void WriteString(const QString &name, const QString &value);
    void WriteExpandString(const QString &name, const QString &value);
    int32_t ReadInteger(const QString &name);
    void WriteInteger(const QString &name, int32_t value);
    bool ReadBool(const QString &name);
    void WriteBool(const QString &name, bool value);
    int64_t ReadInt64(const QString &name);
    void WriteInt64(const QString &name, int64_t value);
    double ReadFloat(const QString &name); // REG_BINARY of 8 bytes
    void WriteFloat(const QString &name, double value);
    QByteArray ReadBinaryData(const QString &name);
    void WriteBinaryData(const QString &name, const QByteArray &data);
    QStringList ReadMultiString(const QString &name);
    void WriteMultiString(const QString &name, const QStringList &value);

    // A raw write of any type (the data in the Windows layout).
    void WriteRaw(const QString &name, uint32_t type, const QByteArray &data);

private:
    bool WantsWrite() const;
    bool Wow64_32() const;
    QStringList Resolve(const QString &key) const;
    RegistryStore *Store(bool forWrite);
    int64_t CurrentKeyId(RegistryStore *&store);
    std::optional<RegValue> Value(const QString &name);
    QByteArray ReadTyped(const QString &name, std::initializer_list<uint32_t> types, int exactSize);

    HKEY root_ = HKEY_CURRENT_USER;
    uint32_t access_;
    QStringList currentPath_;
    bool hasCurrentKey_ = false;
    std::unique_ptr<RegistryStore> store_;
    int busyTimeoutMs_;
};

} // namespace plat
