/*
 * Exercises TRegistry against real database files: value types, name and path rules, deletion,
 * access rights, damaged stores, the 32-bit view and concurrent writers. Most tests share a
 * fixture that points both root keys at files in a temporary folder, and they usually write
 * through one registry object and read back through another, so the result has to come from the
 * store. The location tests and the machine-store tests run without that fixture, and those that
 * change an environment variable or a store location put it back themselves. Tests that depend on
 * being refused by the system need a process without root rights, and two tests start the helper
 * program to get a second process.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>
#include <grp.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "tests/support/Unprivileged.h"

using namespace plat;

namespace {

// Gives each test its own pair of store paths. Setting a path creates no file: the database
// appears with the first write, which ReadingAMissingStoreCreatesNothing relies on.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        TRegistry::SetStoreLocation(HKEY_CURRENT_USER, UserDb());
        TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, dir_.filePath(QStringLiteral("machine.db")));
    }
    void TearDown() override
    {
        // The locations are static and shared by all tests in the process, so they are set again
        // here before the folder disappears.
        TRegistry::SetStoreLocation(HKEY_CURRENT_USER, QString());
        TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, QString());
    }
    QString UserDb() const { return dir_.filePath(QStringLiteral("user.db")); }

    // A registry with the given key open (created when missing).
    static std::unique_ptr<TRegistry> Opened(const QString &key, uint32_t access = KEY_ALL_ACCESS)
    {
        // Uses EXPECT because gtest's ASSERT macros return void and cannot stand in a function
        // with a result. The registry is therefore returned even if the key did not open, and the
        // test carries on with the failure recorded.
        auto registry = std::make_unique<TRegistry>(access);
        EXPECT_TRUE(registry->OpenKey(key, true));
        return registry;
    }

    QTemporaryDir dir_;
};

TEST_F(RegistryStoreTest, TypedValuesRoundTripWithTheirTypesAndSizes)
{
    {
        // The block destroys the writer before the checks, so nothing it may hold in memory can
        // answer the reads below.
        auto reg = Opened(QStringLiteral("Software\\Types"));
        reg->WriteString(QStringLiteral("text"), QStringLiteral("héllo 😀"));
        reg->WriteExpandString(QStringLiteral("expand"), QStringLiteral("%HOME%/x"));
        reg->WriteInteger(QStringLiteral("min"), INT32_MIN);
        reg->WriteInteger(QStringLiteral("neg"), -7);
        // Lies outside the 32-bit range, so a store that cut the value to 32 bits would be
        // noticed.
        reg->WriteInt64(QStringLiteral("big"), INT64_C(-9000000000));
        // The explicit length 4 keeps both zero bytes; without it QByteArray would stop at the
        // first zero and hold nothing.
        reg->WriteBinaryData(QStringLiteral("blob"), QByteArray("\0a\0b", 4));
        reg->WriteBinaryData(QStringLiteral("none"), QByteArray());
        reg->WriteFloat(QStringLiteral("float"), 1.5e-3);
        reg->WriteBool(QStringLiteral("flag"), true);
        reg->WriteMultiString(QStringLiteral("multi"), {QStringLiteral("a"), QStringLiteral("bc")});
    }
    // A fresh registry reads back from the file.
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Types"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("text")), QStringLiteral("héllo 😀"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("expand")), QStringLiteral("%HOME%/x"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("min")), INT32_MIN);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("neg")), -7);
    EXPECT_EQ(reg.ReadInt64(QStringLiteral("big")), INT64_C(-9000000000));
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("blob")), QByteArray("\0a\0b", 4));
    // QByteArray compares null and empty as equal, so this checks that the value exists and has no
    // bytes, not which of the two comes back.
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("none")), QByteArray());
    EXPECT_DOUBLE_EQ(reg.ReadFloat(QStringLiteral("float")), 1.5e-3);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("flag")));
    // A bool is stored as an integer, so the same value can be read both ways.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("flag")), 1);
    EXPECT_EQ(reg.ReadMultiString(QStringLiteral("multi")), QStringList({QStringLiteral("a"), QStringLiteral("bc")}));

    struct Expect {
        const char *name;
        TRegDataType type;
        uint32_t raw;
        int size;
    };
    // Strings count in UTF-16 bytes with their closing zero: "%HOME%/x" has 8 units, so (8 + 1) *
    // 2 = 18. The list takes "a" and a zero (2), "bc" and a zero (3) and one final zero, 6 units
    // or 12 bytes. A float is kept as the 8 raw bytes of a double and so reports as binary. A
    // missing value gives rdUnknown and -1 instead of raising.
    const Expect expected[] = {
        {"text", TRegDataType::rdString, REG_SZ, (8 + 1) * 2}, // UTF-16 (the emoji takes two units) and a zero
        {"expand", TRegDataType::rdExpandString, REG_EXPAND_SZ, (8 + 1) * 2},
        {"neg", TRegDataType::rdInteger, REG_DWORD, 4},
        {"big", TRegDataType::rdInt64, REG_QWORD, 8},
        {"blob", TRegDataType::rdBinary, REG_BINARY, 4},
        {"float", TRegDataType::rdBinary, REG_BINARY, 8},
        {"multi", TRegDataType::rdMultiString, REG_MULTI_SZ, (2 + 3 + 1) * 2},
        {"missing", TRegDataType::rdUnknown, REG_NONE, -1},
    };
    for (const Expect &e : expected) {
        const QString name = QString::fromLatin1(e.name);
        EXPECT_EQ(reg.GetDataType(name), e.type) << e.name;
        EXPECT_EQ(reg.GetRawDataType(name), e.raw) << e.name;
        EXPECT_EQ(reg.GetDataSize(name), e.size) << e.name;
    }
}

TEST_F(RegistryStoreTest, ValuesSurviveReopenAndOverwrite)
{
    // Each temporary registry dies at the end of its statement, so the second write opens the key
    // afresh and has to replace the stored value.
    Opened(QStringLiteral("Software\\Keep"))->WriteInteger(QStringLiteral("n"), 1);
    Opened(QStringLiteral("Software\\Keep"))->WriteInteger(QStringLiteral("n"), 2);
    EXPECT_TRUE(QFile::exists(UserDb()));

    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Keep")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("n")), 2);
    // A single name shows that the second write replaced the row instead of adding another.
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("n")});
}

TEST_F(RegistryStoreTest, NamesIgnoreLetterCaseInEveryAlphabet)
{
    auto writer = Opened(QStringLiteral("Software\\Ärger\\MyApp"));
    writer->WriteString(QStringLiteral("Colour"), QStringLiteral("blue"));
    // Differs from the first name only in case, so it must replace the value while the stored
    // spelling stays "Colour".
    writer->WriteString(QStringLiteral("COLOUR"), QStringLiteral("red"));

    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("SOFTWARE\\ärger\\myapp")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("software\\ÄRGER\\MYAPP"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("colour")), QStringLiteral("red"));
    EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("Colour")}) << "the first spelling is kept";
    // The leading backslash makes the path absolute; without it, Software would be looked up below
    // the key that is already open.
    EXPECT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Ärger")});
}

TEST_F(RegistryStoreTest, OddKeyNamesStayNamesNeverPaths)
{
    // None of these names contains a backslash, the only separator, so each must become exactly
    // one key below Odd, slashes, quotes, zero character and outer spaces included.
    const QStringList names = {
        QStringLiteral("../../etc/passwd"),
        QStringLiteral("/tmp/evil.db"),
        QStringLiteral("x'; DROP TABLE keys; --"),
        QStringLiteral("tab\tnew\nline"),
        QStringLiteral("nul") + QChar(0) + QStringLiteral("inside"),
        QStringLiteral("  spaced  "),
        QStringLiteral("emoji 😀 ключ"),
    };
    for (const QString &name : names) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Odd\\") + name, true)) << name.toStdString();
        // The index is stored as the value, so two names that ended up in the same key would show
        // as a wrong number when read back.
        reg.WriteString(name, QString::number(names.indexOf(name))); // odd value names too
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Odd"), false));
    const QStringList found = reg.GetKeyNames();
    EXPECT_EQ(found.size(), names.size());
    for (const QString &name : names) {
        EXPECT_TRUE(found.contains(name)) << name.toStdString();
        TRegistry key;
        ASSERT_TRUE(key.OpenKey(QStringLiteral("Odd\\") + name, false));
        EXPECT_EQ(key.ReadString(name), QString::number(names.indexOf(name)));
    }
    // Had a name been used as a path, another entry would appear here. The check also shows that
    // no journal stays beside the database.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("user.db")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/evil.db")));
}

TEST_F(RegistryStoreTest, KeyPathsFollowTheSeparatorRules)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Sub\\\\Deep\\"), true)); // relative; empty elements dropped
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Sub\\Deep"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Other"), true)); // absolute
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Other"));
    reg.CloseKey();
    EXPECT_FALSE(reg.HasCurrentKey());
    // With no key open, relative paths start at the root. Opening another key with an absolute
    // path must not have removed the earlier ones.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Sub\\Deep")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Deep")));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Nowhere"), false));
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesTheWholeSubtree)
{
    // Opening the deepest key also creates A and A\B, so the delete below has a real subtree to
    // remove.
    Opened(QStringLiteral("A\\B\\C"))->WriteInteger(QStringLiteral("v"), 1);
    Opened(QStringLiteral("A"))->WriteInteger(QStringLiteral("top"), 1);
    Opened(QStringLiteral("Keep"))->WriteInteger(QStringLiteral("v"), 5);

    TRegistry reg;
    // The lower-case name must find A, and both B and C go with it. A second delete reports false
    // instead of raising.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("a")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A\\B\\C")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("A")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("A")));
    // Recreates the same path, so a value row that outlived its key would surface as the old "v".
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("A\\B\\C"), true));
    EXPECT_TRUE(reg.GetValueNames().isEmpty()) << "a recreated key starts empty";
    // Needs the leading backslash because A\B\C is open now. Keep was never part of the deleted
    // tree and must hold its value.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Keep"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("v")), 5);
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("V")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("v")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("v")));
}

TEST_F(RegistryStoreTest, ReadingTheWrongTypeOrAMissingValueRaises)
{
    auto reg = Opened(QStringLiteral("Software\\Microsoft\\Windows\\DWM"));
    reg->WriteString(QStringLiteral("AccentColor"), QStringLiteral("blue"));
    reg->WriteInteger(QStringLiteral("Number"), 3);
    // Four bytes of binary are too few for the 8-byte double that ReadFloat expects, so the size
    // counts as part of the type.
    reg->WriteBinaryData(QStringLiteral("Short"), QByteArray(4, '\1'));

    struct Case {
        std::function<void()> read;
        const char *message;
    };
    // The lambdas capture reg by reference, so it has to outlive the loop. The ReadInt64 row shows
    // that a 32-bit integer is not widened on reading, although the number would fit.
    const Case cases[] = {
        {[&] { reg->ReadInteger(QStringLiteral("AccentColor")); }, "Invalid data type for 'AccentColor'"},
        {[&] { reg->ReadString(QStringLiteral("Number")); }, "Invalid data type for 'Number'"},
        {[&] { reg->ReadInt64(QStringLiteral("Number")); }, "Invalid data type for 'Number'"},
        {[&] { reg->ReadFloat(QStringLiteral("Short")); }, "Invalid data type for 'Short'"},
        {[&] { reg->ReadMultiString(QStringLiteral("AccentColor")); }, "Invalid data type for 'AccentColor'"},
        {[&] { reg->ReadInteger(QStringLiteral("Missing")); }, "Failed to get data for 'Missing'"},
    };
    for (const Case &c : cases) {
        try {
            c.read();
            // Reached only if the read did not raise; without it a silent success would pass the
            // test.
            ADD_FAILURE() << "no exception, expected: " << c.message;
        } catch (const ERegistryException &e) {
            EXPECT_EQ(e.Message().toStdString(), c.message);
        }
    }
    EXPECT_EQ(reg->ReadString(QStringLiteral("Missing")), QString()) << "a missing text reads as empty";
}

TEST_F(RegistryStoreTest, ReadOnlyAccessRefusesWrites)
{
    // Creates the key through a writable registry first, so that the read-only one can open it and
    // the refusal comes from the write itself.
    Opened(QStringLiteral("Software\\Ro"));
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Ro"), false));
    EXPECT_THROW(reg.WriteInteger(QStringLiteral("x"), 1), ERegistryException);
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("x")));
}

TEST_F(RegistryStoreTest, ReadingAMissingStoreCreatesNothing)
{
    TRegistry reg(KEY_READ);
    // Each of these lookups must report false instead of raising, and the last check proves that
    // none of them created the database on the way.
    EXPECT_FALSE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("x")));
    EXPECT_FALSE(QFile::exists(UserDb()));
}

TEST_F(RegistryStoreTest, DamagedStoreRaisesAClearError)
{
    // The first content lacks the SQLite header altogether. The second starts with the correct 16
    // bytes and fills up to 16 + 4080 = 4096 with garbage, so it passes a look at the header and
    // fails only when the rest is read.
    const QList<QByteArray> contents = {QByteArray("this is not a database at all").repeated(200),
                                        QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xA5')};
    for (const QByteArray &content : contents) {
        QFile file(UserDb());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        for (const uint32_t access : {KEY_READ, KEY_ALL_ACCESS}) {
            TRegistry reg(access);
            try {
                // Asks for creation only with write access, so both the pure reading path and the
                // creating path meet the damaged file.
                reg.OpenKey(QStringLiteral("Software"), access != KEY_READ);
                ADD_FAILURE() << "no exception for access " << access;
            } catch (const ERegistryException &e) {
                EXPECT_TRUE(e.Message().contains(UserDb())) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains(QStringLiteral("damaged"))) << e.Message().toStdString();
            }
        }
    }
}

TEST_F(RegistryStoreTest, UnreadableStoreRaisesAClearError)
{
    // A true result ends the test in this process. The check below needs an ordinary user, since
    // root can read a file whatever its permission bits say.
    if (testsvc::RanInUnprivilegedChild())
        return;
    Opened(QStringLiteral("Software"));
    // Clears every permission bit after the store was made. The folder can still be cleaned up,
    // because deleting a file depends on the rights of its directory.
    ASSERT_TRUE(QFile::setPermissions(UserDb(), QFileDevice::Permissions()));
    TRegistry reg(KEY_READ);
    EXPECT_THROW(reg.OpenKey(QStringLiteral("Software"), false), ERegistryException);
}

TEST_F(RegistryStoreTest, The32BitViewRedirectsTheMachineSoftwareBranch)
{
    // The 32-bit view opens Software\App, but the key is stored as Software\WOW6432Node\App. The
    // 64-bit view therefore misses the short path and finds the value 32 under the long one.
    TRegistry view32(KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    view32.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(view32.OpenKey(QStringLiteral("Software\\App"), true));
    view32.WriteInteger(QStringLiteral("bits"), 32);

    TRegistry view64(KEY_READ | KEY_WOW64_64KEY);
    view64.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(view64.KeyExists(QStringLiteral("Software\\App")));
    ASSERT_TRUE(view64.OpenKey(QStringLiteral("Software\\WOW6432Node\\App"), false));
    EXPECT_EQ(view64.ReadInteger(QStringLiteral("bits")), 32);

    // The user's hive is shared between the views.
    TRegistry user32(KEY_ALL_ACCESS | KEY_WOW64_32KEY);
    ASSERT_TRUE(user32.OpenKey(QStringLiteral("Software\\App"), true));
    // This registry has neither view flag and still finds the key at its plain path, so nothing
    // was redirected on writing.
    EXPECT_TRUE(TRegistry(KEY_READ).KeyExists(QStringLiteral("Software\\App")));
}

TEST(RegistryLocations, UserStoreInConfigFolderMachineStoreInSystemFolder)
{
    QTemporaryDir dir;
    // qgetenv gives an empty array both for an unset and for an empty variable; either way the
    // variable is unset at the end. The checks are EXPECTs, so a failure does not skip the
    // restoring.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_EQ(TRegistry::StoreLocation(HKEY_CURRENT_USER), dir.path() + QStringLiteral("/LumoraSoftware/registry.db"));
    qputenv("XDG_CONFIG_HOME", saved);
    if (saved.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(TRegistry::StoreLocation(HKEY_LOCAL_MACHINE).startsWith(QStringLiteral("/var/lib/")));
}

TEST(RegistryMachine, NonRootMayNotCreateKeysInTheSystemStore)
{
    if (testsvc::RanInUnprivilegedChild())
        return;
    // No store location is set here, so this runs against the real system store. OpenKey reports
    // the refusal as false, while CreateKey raises.
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Probe"), true));
    EXPECT_THROW(reg.CreateKey(QStringLiteral("Software\\Probe")), ERegistryException);
}

TEST(RegistryMachine, RootMayCreateKeysAndAnUnprivilegedProcessMayNot)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to compare with an unprivileged child";
    QTemporaryDir dir;
    // QTemporaryDir makes a folder for its owner only. Others get read and execute here, enough to
    // run the helper and read the store, but no write right, which is what has to cause the
    // refusal.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup));
    const QString db = dir.filePath(QStringLiteral("machine.db"));
    // A copy beside the store, so the unprivileged user can run it wherever the build lives.
    const QString helper = dir.filePath(QStringLiteral("registry_helper"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(REGISTRY_HELPER), helper));

    const auto run = [&](bool unprivileged) {
        QProcess child;
        if (unprivileged)
            child.setChildProcessModifier([] {
                // Runs in the child between fork and exec. Groups must go first and the user last,
                // because after setuid the process may no longer change its groups. _exit leaves
                // without running the exit handlers inherited from the test process.
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(99);
            });
        child.start(helper, {QStringLiteral("machine"), db});
        const bool finished = child.waitForFinished(60000);
        // 99 is the code of the failed switch above; the helper itself returns 0, 1, 2, 3 or 64,
        // so the two cannot be confused.
        const bool ran = finished && child.error() != QProcess::FailedToStart && child.exitCode() != 99;
        return std::make_tuple(ran, child.exitCode(), QString::fromUtf8(child.readAllStandardOutput()).trimmed());
    };
    // Before the store exists, and again once root has made it.
    const auto first = run(true);
    // A child that could not start or drop its rights says nothing about the registry, so the test
    // is skipped instead of failed.
    if (!std::get<0>(first))
        GTEST_SKIP() << "no unprivileged process can be started here";
    EXPECT_EQ(first, std::make_tuple(true, 3, QStringLiteral("refused opened=0")));
    EXPECT_FALSE(QFile::exists(db));
    EXPECT_EQ(run(false), std::make_tuple(true, 0, QStringLiteral("created opened=1")));
    // The database now exists and holds Software\Probe, yet the key must still not open for
    // writing: existing data gives no extra rights.
    EXPECT_EQ(run(true), std::make_tuple(true, 3, QStringLiteral("refused opened=0")));

    // The unprivileged side can still read what root wrote.
    TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, db);
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Probe")));
    // There is no fixture to do this here, so the test resets the location itself; using only
    // EXPECTs after the change makes sure this line is reached.
    TRegistry::SetStoreLocation(HKEY_LOCAL_MACHINE, QString());
}

TEST_F(RegistryStoreTest, TwoWriterProcessesLoseNothing)
{
    constexpr int kEach = 200;
    QProcess first, second;
    // Both helpers run at once on the same database and key, and each opens a new registry for
    // every value, so up to 400 separate writes compete for the file. The prefixes keep the names
    // apart, so a lost write shows as a missing value.
    first.start(QStringLiteral(REGISTRY_HELPER), {QStringLiteral("write"), UserDb(), QStringLiteral("a"), QString::number(kEach)});
    second.start(QStringLiteral(REGISTRY_HELPER), {QStringLiteral("write"), UserDb(), QStringLiteral("b"), QString::number(kEach)});
    // Waiting for the first does not hold up the second, which is already running.
    ASSERT_TRUE(first.waitForFinished(240000));
    ASSERT_TRUE(second.waitForFinished(240000));
    // The helper exits with 2 when the key cannot be opened and with 1 on an exception, whose text
    // it prints to standard error.
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Concurrent"), false));
    // 2 x 200 = 400 names must be there; the loop then checks that each carries its own number.
    EXPECT_EQ(reg.GetValueNames().size(), 2 * kEach);
    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("a") + QString::number(i)), i);
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("b") + QString::number(i)), i);
    }
}

} // namespace
