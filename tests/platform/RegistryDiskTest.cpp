// The registry store on a full or read-only disk: every write is refused with an
// error that says why, and the database file keeps its bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "tests/support/SmallDisk.h"

using namespace plat;

namespace {

// The marker keeps a missing file apart from an empty one when two snapshots are compared.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What a write did: the error it raised, or that it raised none.
QString Raised(const std::function<void()> &write)
{
    // Only registry errors are turned into text; any other exception passes through and fails the
    // test.
    try {
        write();
    } catch (const ERegistryException &e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

// A value write into an existing key; a key that cannot be opened for writing
// refuses it too.
QString WriteRefusal(const QString &key, const QString &name, const QString &text)
{
    // Opens without creating, so a refusal here concerns the existing key. On the read-only disk
    // the open itself fails, and the fixed text returned then is what the case table lists as
    // valueError.
    TRegistry reg(KEY_ALL_ACCESS);
    if (!reg.OpenKey(key, false))
        return QStringLiteral("<the key cannot be opened for writing>");
    return Raised([&] { reg.WriteString(name, text); });
}

class RegistryOnSmallDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override
    {
        // The locations are static and outlive the fixture, so they must not keep pointing into
        // its temporary folder.
        TRegistry::SetStoreLocation(HKEY_CURRENT_USER, QString());
        TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, QString());
    }

    QString Disk() const { return dir.filePath(QStringLiteral("disk")); }
    QString UserDb() const { return Disk() + QStringLiteral("/user.db"); }

    // Members are destroyed in reverse order, so disk goes before the folder that contains its
    // mount point.
    QTemporaryDir dir;
    TSmallDisk disk;
};

TEST_F(RegistryOnSmallDisk, WritesAreRefusedWithAClearErrorAndTheStoreKeepsItsBytes)
{
    // The expected texts are matched as substrings. On the read-only disk the two key errors
    // differ in the key they name: Software already exists in the user store, so creation fails at
    // Software\Added, while the machine store has no keys yet and fails at Software.
    const struct {
        const char *name;
        bool readOnly;
        const char *valueError;
        const char *keyError;
        const char *newStoreError;
    } cases[] = {
        {"full", false, "database or disk is full", "database or disk is full", "cannot be written"},
        {"read-only", true, "<the key cannot be opened for writing>", "Failed to create key Software\\Added",
         "Failed to create key Software"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString why = disk.Mount(Disk());
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        TRegistry::SetStoreLocation(HKEY_CURRENT_USER, UserDb());
        TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, Disk() + QStringLiteral("/machine.db"));
        {
            // The scope ends this registry before the disk is filled or made read-only; the store
            // needs a key and a value while writing still works.
            TRegistry reg(KEY_ALL_ACCESS);
            ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Kept"), true));
            reg.WriteString(QStringLiteral("kept"), QStringLiteral("before"));
        }
        ASSERT_TRUE(c.readOnly ? disk.MakeReadOnly() : disk.Fill());
        // Taken after the disk is sealed and before the first refused write, so any difference
        // later comes from the refused writes.
        const QByteArray before = Read(UserDb());

        const QString key = QStringLiteral("Software\\Kept");
        // One write adds a long new value and the next replaces an existing one, so both growing
        // and changing the store are tried.
        const QString added = WriteRefusal(key, QStringLiteral("added"), QString(3000, u'x'));
        const QString changed = WriteRefusal(key, QStringLiteral("kept"), QStringLiteral("after"));
        TRegistry reg(KEY_ALL_ACCESS);
        const QString created = Raised([&] { reg.CreateKey(QStringLiteral("Software\\Added")); });
        EXPECT_TRUE(added.contains(c.valueError)) << added.toStdString();
        EXPECT_TRUE(changed.contains(c.valueError)) << changed.toStdString();
        EXPECT_TRUE(created.contains(c.keyError)) << created.toStdString();
        TRegistry machine(KEY_ALL_ACCESS);
        machine.SetRootKey(HKEY_LOCAL_MACHINE);
        // Nothing has been written to the machine store in this round, so this call would have to
        // start a new database on the sealed disk.
        const QString fresh = Raised([&] { machine.CreateKey(QStringLiteral("Software")); });
        EXPECT_TRUE(fresh.contains(c.newStoreError)) << fresh.toStdString();
        EXPECT_FALSE(machine.KeyExists(QStringLiteral("Software")));

        EXPECT_EQ(Read(UserDb()), before);
        // SQLite names its rollback journal after the database, here user.db-journal; one left
        // over would mean an unfinished transaction.
        EXPECT_TRUE(QDir(Disk()).entryList({"*-journal"}).isEmpty()) << "no journal is left behind";
        TRegistry check(KEY_READ);
        ASSERT_TRUE(check.OpenKey(QStringLiteral("Software\\Kept"), false));
        EXPECT_EQ(check.ReadString(QStringLiteral("kept")), "before");
        EXPECT_FALSE(check.ValueExists(QStringLiteral("added")));
        EXPECT_FALSE(check.KeyExists(QStringLiteral("Software\\Added")));
        // The next case mounts at the same path, so this one has to give it up first.
        disk.Unmount();
    }
}

} // namespace
