#pragma once
// One registry database file: the SQLite side of TRegistry. Keys form a tree
// (root keys have parent 0 and carry the root's name), values hang off keys.
// Names are matched through an upper-cased copy, so they compare without regard
// to letter case for every alphabet; both are stored as bytes, never as paths.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

struct sqlite3;

namespace plat {

struct RegValue {
    QString Name;
    uint32_t Type = 0;
    QByteArray Data;
};

class RegistryStore {
public:
    // Opens the database at path. For reading, a missing file or one without the
    // registry tables gives nullptr (an empty registry). For writing, the file and
    // its folder are created; nullptr when this process may not write there. A
    // damaged or unreadable file raises ERegistryException.
    // busyTimeoutMs: how long a statement waits for another connection's lock.
    static constexpr int kDefaultBusyTimeoutMs = 10000; // rides out another process's write
    static std::unique_ptr<RegistryStore> Open(const QString &path, bool forWrite,
                                               int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~RegistryStore();
    RegistryStore(const RegistryStore &) = delete;
    RegistryStore &operator=(const RegistryStore &) = delete;

    const QString &Path() const { return path_; }
    bool Writable() const { return writable_; }

    // Key id of root\path, 0 when it does not exist.
    int64_t FindKey(const QString &root, const QStringList &path);
    // Creates every missing level (one transaction) and returns the key id.
    int64_t CreateKey(const QString &root, const QStringList &path);
    // Removes the key with its subtree and values; false when it did not exist.
    bool DeleteKey(int64_t key);
    QStringList SubKeyNames(int64_t key);

    std::optional<RegValue> ReadValue(int64_t key, const QString &name);
    QStringList ValueNames(int64_t key);
    // False when the key no longer exists.
    bool WriteValue(int64_t key, const QString &name, uint32_t type, const QByteArray &data);
    bool DeleteValue(int64_t key, const QString &name);

private:
    RegistryStore(sqlite3 *db, QString path, bool writable);
    class Transaction;
    int64_t ChildKey(int64_t parent, const QString &name);
    [[noreturn]] void Fail(const char *what) const;
    void Exec(const char *sql);

    sqlite3 *db_;
    QString path_;
    bool writable_;
};

} // namespace plat
