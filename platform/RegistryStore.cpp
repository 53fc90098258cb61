/*
 * Keeps a tree of keys and their typed values in one SQLite file. Open builds a connection, checks
 * or creates the tables and hands back the store that owns it; the other methods then run on that
 * connection. Keys are addressed by numeric id, so callers first turn a path into an id with
 * FindKey or CreateKey and pass that id on. Id 0 doubles as "no such key" and as the parent of the
 * root keys. Each change runs inside a Transaction that rolls back unless committed, and SQLite
 * errors in these methods surface as ERegistryException.
 */
#include "platform/RegistryStore.h"

#include <QFileInfo>
#include <sqlite3.h>

#include "platform/Exceptions.h"
#include "platform/Paths.h"

namespace plat {

namespace {
// UNIQUE(parent, fold) bars two siblings that differ only in letter case, while name keeps the
// spelling to show. Nothing ties vals.key to keys.id, so DeleteKey has to remove the values itself
// and WriteValue has to check that the key exists.
const char *const kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY, parent INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL,"
    " UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    " key INTEGER NOT NULL, name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, fold));";

// Gives the form that lookups compare: "Über" and "ÜBER" both become the UTF-8 bytes of "ÜBER".
// The result is stored in the fold columns, so a change here would leave existing rows unfindable.
QByteArray Fold(const QString &name) { return name.toUpper().toUtf8(); }

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        result_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool Prepared() const { return result_ == SQLITE_OK; }
    Statement &Bind(int index, int64_t value)
    {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as Fold(name) may be gone
    // before Step runs. Parameter indexes start at 1, column indexes at 0.
    Statement &Bind(int index, const QByteArray &bytes)
    {
        // A zero-length blob must still be a blob, not NULL.
        Check(sqlite3_bind_blob(stmt_, index, bytes.constData() ? bytes.constData() : "", int(bytes.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE; anything else is kept as the result.
    int Step()
    {
        // A failed prepare or bind is reported here without running the statement, so callers can
        // chain Bind calls and test only Step.
        if (result_ != SQLITE_OK)
            return result_;
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            result_ = rc;
        return rc;
    }
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    QByteArray Bytes(int column) const
    {
        const void *data = sqlite3_column_blob(stmt_, column);
        // Copies the bytes, because SQLite's pointer lasts only until the next step or the
        // finalize.
        return QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(stmt_, column));
    }
    int Result() const { return result_; }

private:
    void Check(int rc)
    {
        // Keeps the first error; a later bind that succeeds must not hide it.
        if (rc != SQLITE_OK && result_ == SQLITE_OK)
            result_ = rc;
    }
    sqlite3_stmt *stmt_ = nullptr;
    int result_ = SQLITE_OK;
};

bool IsPermissionProblem(int rc)
{
    // Extended codes carry the primary code in the low byte: 1544 (SQLITE_READONLY_DIRECTORY) &
    // 0xFF gives 8, SQLITE_READONLY.
    const int primary = rc & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
           primary == SQLITE_AUTH;
}

[[noreturn]] void RaiseDamaged(const QString &path, const QString &reason)
{
    throw ERegistryException(
        QStringLiteral("The registry store \"%1\" is damaged or cannot be read: %2").arg(path, reason));
}

QString ErrorText(sqlite3 *db, int rc)
{
    return db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

bool HasRegistryTables(sqlite3 *db, const QString &path)
{
    // Opening a connection does not yet read the file, so this first query is where a file that is
    // no database shows up.
    Statement query(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals')");
    const int rc = query.Step();
    if (rc != SQLITE_ROW)
        RaiseDamaged(path, ErrorText(db, query.Result()));
    return query.Int(0) == 2;
}

sqlite3 *OpenConnection(const QString &path, int flags, int busyTimeoutMs, int &rc)
{
    sqlite3 *db = nullptr;
    // SQLITE_OPEN_NOMUTEX drops SQLite's own locking of the connection, so one store must not be
    // used by two threads at once.
    rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that needs closing; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    return db;
}
} // namespace

// BEGIN IMMEDIATE takes the write lock up front (waiting through the busy
// timeout), so two writers never deadlock on a lock upgrade.
class RegistryStore::Transaction {
public:
    explicit Transaction(RegistryStore &store) : store_(store) { store_.Exec("BEGIN IMMEDIATE"); }
    ~Transaction()
    {
        // Also runs while an exception unwinds, so the result of the rollback is ignored instead
        // of raised.
        if (!committed_)
            sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit()
    {
        store_.Exec("COMMIT");
        // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
        committed_ = true;
    }

private:
    RegistryStore &store_;
    bool committed_ = false;
};

std::unique_ptr<RegistryStore> RegistryStore::Open(const QString &path, bool forWrite, int busyTimeoutMs)
{
    const bool exists = QFileInfo::exists(path);
    if (!forWrite && !exists)
        return nullptr;
    int rc = SQLITE_OK;
    if (!forWrite) {
        sqlite3 *db = OpenConnection(path, SQLITE_OPEN_READONLY, busyTimeoutMs, rc);
        if (db == nullptr)
            RaiseDamaged(path, ErrorText(nullptr, rc));
        // Owned before the table check, so the connection is closed whether that check returns
        // false or throws.
        std::unique_ptr<RegistryStore> store(new RegistryStore(db, path, false));
        if (!HasRegistryTables(db, path))
            return nullptr;
        return store;
    }

    if (!exists) {
        try {
            ForceDirectories(QFileInfo(path).absolutePath());
        } catch (const EInOutError &) {
            return nullptr; // this process may not create the store there
        }
    }
    sqlite3 *db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs, rc);
    if (db == nullptr) {
        if (IsPermissionProblem(rc))
            return nullptr;
        RaiseDamaged(path, ErrorText(nullptr, rc));
    }
    // SQLite may open a write-protected file read-only even when asked for read-write, so the mode
    // actually obtained is queried.
    std::unique_ptr<RegistryStore> store(new RegistryStore(db, path, sqlite3_db_readonly(db, "main") == 0));
    if (!store->writable_)
        return nullptr;
    HasRegistryTables(db, path); // tells a damaged file from a refused write
    // Runs on every open for writing; IF NOT EXISTS leaves existing tables and their rows alone.
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (IsPermissionProblem(rc))
            return nullptr;
        if ((rc & 0xFF) == SQLITE_FULL) // a new store on a full disk is not damaged
            throw ERegistryException(
                QStringLiteral("The registry store \"%1\" cannot be written: %2").arg(path, ErrorText(db, rc)));
        RaiseDamaged(path, ErrorText(db, rc));
    }
    return store;
}

RegistryStore::RegistryStore(sqlite3 *db, QString path, bool writable)
    : db_(db), path_(std::move(path)), writable_(writable)
{
}

// Closing works only once all statements are finalized, which holds because each method keeps its
// Statement objects local.
RegistryStore::~RegistryStore() { sqlite3_close(db_); }

// Reads the connection's latest error, so call it straight after the failing step, before another
// SQLite call replaces the message.
void RegistryStore::Fail(const char *what) const
{
    throw ERegistryException(QStringLiteral("Registry store \"%1\": %2 failed: %3")
                                 .arg(path_, QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db_))));
}

void RegistryStore::Exec(const char *sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(sql);
}

int64_t RegistryStore::ChildKey(int64_t parent, const QString &name)
{
    Statement query(db_, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    query.Bind(1, parent).Bind(2, Fold(name));
    const int rc = query.Step();
    if (rc == SQLITE_ROW)
        return query.Int(0);
    if (rc != SQLITE_DONE)
        Fail("key lookup");
    return 0;
}

// Walks down one level per name; an empty path gives the id of the root itself.
int64_t RegistryStore::FindKey(const QString &root, const QStringList &path)
{
    int64_t id = ChildKey(0, root);
    for (const QString &name : path) {
        // Without this stop, the next lookup would use parent 0 and could match a root key.
        if (id == 0)
            break;
        id = ChildKey(id, name);
    }
    return id;
}

int64_t RegistryStore::CreateKey(const QString &root, const QStringList &path)
{
    Transaction transaction(*this);
    QStringList levels{root};
    levels += path;
    int64_t id = 0;
    for (const QString &name : levels) {
        // Looked up under the write lock, so no other connection can add the same level between
        // this check and the insert.
        const int64_t child = ChildKey(id, name);
        if (child != 0) {
            id = child;
            continue;
        }
        Statement insert(db_, "INSERT INTO keys(parent, name, fold) VALUES (?, ?, ?)");
        insert.Bind(1, id).Bind(2, name.toUtf8()).Bind(3, Fold(name));
        if (insert.Step() != SQLITE_DONE)
            Fail("key creation");
        // The new row becomes the parent of the next level. If only the first of three levels
        // exists, two rows are inserted, the second pointing at the first.
        id = sqlite3_last_insert_rowid(db_);
    }
    transaction.Commit();
    return id;
}

bool RegistryStore::DeleteKey(int64_t key)
{
    // Collects the key's id and then, level by level, the ids of its descendants.
    static const char *const subtree = "WITH RECURSIVE sub(id) AS (SELECT id FROM keys WHERE id = ?1"
                                       " UNION ALL SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id)";
    Transaction transaction(*this);
    Statement values(db_, (QByteArray(subtree) + " DELETE FROM vals WHERE key IN (SELECT id FROM sub)").constData());
    values.Bind(1, key);
    Statement keys(db_, (QByteArray(subtree) + " DELETE FROM keys WHERE id IN (SELECT id FROM sub)").constData());
    keys.Bind(1, key);
    // Values go first, because the subtree is worked out from keys: with those rows gone it would
    // be empty and the values would stay behind, open to a later key that reuses the id.
    if (values.Step() != SQLITE_DONE || keys.Step() != SQLITE_DONE)
        Fail("key deletion");
    // Counts the rows of the last DELETE, the one on keys, so a key without values still reports
    // true.
    const bool removed = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return removed;
}

QStringList RegistryStore::SubKeyNames(int64_t key)
{
    QStringList names;
    Statement query(db_, "SELECT name FROM keys WHERE parent = ? ORDER BY fold");
    query.Bind(1, key);
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW)
        names << QString::fromUtf8(query.Bytes(0));
    if (rc != SQLITE_DONE)
        Fail("key listing");
    return names;
}

std::optional<RegValue> RegistryStore::ReadValue(int64_t key, const QString &name)
{
    Statement query(db_, "SELECT name, type, data FROM vals WHERE key = ? AND fold = ?");
    query.Bind(1, key).Bind(2, Fold(name));
    const int rc = query.Step();
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        Fail("value read");
    return RegValue{QString::fromUtf8(query.Bytes(0)), static_cast<uint32_t>(query.Int(1)), query.Bytes(2)};
}

QStringList RegistryStore::ValueNames(int64_t key)
{
    QStringList names;
    // An overwritten value keeps its rowid and so its place in the list; a new one goes to the
    // end.
    Statement query(db_, "SELECT name FROM vals WHERE key = ? ORDER BY rowid");
    query.Bind(1, key);
    int rc;
    while ((rc = query.Step()) == SQLITE_ROW)
        names << QString::fromUtf8(query.Bytes(0));
    if (rc != SQLITE_DONE)
        Fail("value listing");
    return names;
}

bool RegistryStore::WriteValue(int64_t key, const QString &name, uint32_t type, const QByteArray &data)
{
    Transaction transaction(*this);
    // The key may have been deleted by another process since its id was looked up. Checking inside
    // the transaction keeps the answer valid until the commit, and the early return rolls back.
    Statement exists(db_, "SELECT 1 FROM keys WHERE id = ?");
    exists.Bind(1, key);
    const int found = exists.Step();
    if (found == SQLITE_DONE)
        return false;
    if (found != SQLITE_ROW)
        Fail("value write");
    // An existing value keeps the spelling of its name, as the registry does.
    Statement write(db_, "INSERT INTO vals(key, name, fold, type, data) VALUES (?, ?, ?, ?, ?)"
                         " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    write.Bind(1, key).Bind(2, name.toUtf8()).Bind(3, Fold(name)).Bind(4, int64_t(type)).Bind(5, data);
    if (write.Step() != SQLITE_DONE)
        Fail("value write");
    transaction.Commit();
    return true;
}

bool RegistryStore::DeleteValue(int64_t key, const QString &name)
{
    Transaction transaction(*this);
    Statement remove(db_, "DELETE FROM vals WHERE key = ? AND fold = ?");
    remove.Bind(1, key).Bind(2, Fold(name));
    if (remove.Step() != SQLITE_DONE)
        Fail("value deletion");
    // Zero rows means that the key or the value did not exist.
    const bool removed = sqlite3_changes(db_) > 0;
    transaction.Commit();
    return removed;
}

} // namespace plat
