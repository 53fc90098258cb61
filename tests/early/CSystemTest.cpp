/*
 * Checks the static helpers of early::CSystem: folder sizes, raised and lowered text, style and
 * administrator detection, file type registration and the data folder path. They run on real
 * files, a registry store and the xdg-mime tool, with temporary folders taking the place of the
 * user's and the system's. Registration is followed from the call to the registry keys and on to
 * the desktop and MIME files, then back through unregistration. Several tests change state of the
 * whole process, such as the default locale, the active style and environment variables, and must
 * put it back for the tests that run after them.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

#include "RegistryFixture.h"
#include "early/lib/DesktopFileTypes.h"
#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/StyleManager.h"
#include "platform/SystemInfo.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/Unprivileged.h"

using early::CSystem;

namespace {

// Builds expected text from code points, so characters that look alike stay distinguishable in the
// source. A code point above U+FFFF becomes a surrogate pair.
QString U(std::initializer_list<char32_t> cps)
{
    QString s;
    for (char32_t cp : cps)
        s += QString::fromUcs4(&cp, 1);
    return s;
}

// A sparse file of the given size (no disk space used).
void MakeFile(const QString &path, int64_t size)
{
    // Missing parent folders are created, so callers can name a nested path directly.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

class TreeSizeTest : public ::testing::Test {
protected:
    // The default locale belongs to the process. Left German, it would turn the expected "1.5 GB"
    // of the band test into "1,5 GB".
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString Folder(const QString &name) const { return tmp.filePath(name); }
    QTemporaryDir tmp;
};

// A total size and the text expected for it.
struct Band {
    int64_t bytes;
    const char *text;
};

TEST_F(TreeSizeTest, SizeBandsAtTheirBoundaries)
{
    // Values are cut, not rounded: 1048575 bytes are just under 1024 KB and read "1023 KB", and
    // 2147483647 bytes are just under 2 GB and read "1.9 GB". Only gigabytes carry a decimal, and
    // a zero decimal is dropped, as in "3 GB".
    const Band bands[] = {
        {0, "0 B"},           {1023, "1023 B"},           {1024, "1 KB"},         {1048575, "1023 KB"},
        {1048576, "1 MB"},    {1073741823, "1023 MB"},    {1073741824, "1 GB"},   {1610612736, "1.5 GB"},
        {2147483647, "1.9 GB"}, {INT64_C(3221225472), "3 GB"},
    };
    for (const Band &band : bands) {
        SCOPED_TRACE(band.text);
        // Each band has a folder named after its byte count, so files of one band never add to
        // another.
        const QString folder = Folder(QString::number(band.bytes));
        QDir().mkpath(folder);
        if (band.bytes > 0) { // split over a hidden file and a subfolder
            MakeFile(folder + QStringLiteral("/.hidden"), band.bytes / 2);
            // Subtracting the half keeps odd totals exact: 1023 is split into 511 and 512.
            MakeFile(folder + QStringLiteral("/sub/deeper/file"), band.bytes - band.bytes / 2);
        }
        EXPECT_EQ(CSystem::GetTreeSizeInString(folder), QString::fromLatin1(band.text));
        // The numeric form is a 32-bit integer that stops at its maximum: 3221225472 bytes give
        // 2147483647, while the text above still says "3 GB".
        EXPECT_EQ(CSystem::GetTreeSize(folder), int32_t(std::min<int64_t>(band.bytes, INT32_MAX)));
    }
}

TEST_F(TreeSizeTest, GigabytesUseTheUsersDecimalSeparator)
{
    MakeFile(Folder(QStringLiteral("big/f")), 1610612736);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(CSystem::GetTreeSizeInString(Folder(QStringLiteral("big"))), QStringLiteral("1,5 GB"));
}

TEST_F(TreeSizeTest, NotAFolderIsNaN)
{
    MakeFile(Folder(QStringLiteral("file")), 10);
    EXPECT_EQ(CSystem::GetTreeSizeInString(Folder(QStringLiteral("file"))), QStringLiteral("NaN"));
    EXPECT_EQ(CSystem::GetTreeSizeInString(Folder(QStringLiteral("missing"))), QStringLiteral("NaN"));
    // The number is 0 here, just as for an empty folder; only the text form tells the two apart.
    EXPECT_EQ(CSystem::GetTreeSize(Folder(QStringLiteral("missing"))), 0);
}

TEST_F(TreeSizeTest, LinksAreFollowedButALoopEnds)
{
    MakeFile(Folder(QStringLiteral("tree/a")), 10);
    MakeFile(Folder(QStringLiteral("elsewhere/b")), 5);
    QDir().mkpath(Folder(QStringLiteral("tree/sub")));
    // This link leads back to the root of the tree and the next one to its own parent folder, so a
    // walk that did not notice folders it had already entered would never end.
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("tree")), Folder(QStringLiteral("tree/sub/up"))));
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("tree/sub")), Folder(QStringLiteral("tree/sub/self"))));
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("elsewhere")), Folder(QStringLiteral("tree/other"))));
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("elsewhere/b")), Folder(QStringLiteral("tree/sub/b-link"))));
    // The target does not exist, so this link must add nothing and must not stop the count.
    ASSERT_TRUE(QFile::link(Folder(QStringLiteral("nothing")), Folder(QStringLiteral("tree/dangling"))));
    // a (10) + the linked folder's b (5) + the link to b (5); the loops add nothing.
    EXPECT_EQ(CSystem::GetTreeSize(Folder(QStringLiteral("tree"))), 20);
    // Starting at a link resolves to the same tree, so the total is again 20.
    EXPECT_EQ(CSystem::GetTreeSizeInString(Folder(QStringLiteral("tree/sub/up"))), QStringLiteral("20 B"));
}

TEST_F(TreeSizeTest, AFolderThatCannotBeListedAddsNothing)
{
    // Root ignores permission bits and would count the closed folder too, giving 107. When this
    // returns true, the body below is not run in this process.
    if (testsvc::RanInUnprivilegedChild())
        return;
    MakeFile(Folder(QStringLiteral("t/a")), 7);
    MakeFile(Folder(QStringLiteral("t/closed/b")), 100);
    QFile::setPermissions(Folder(QStringLiteral("t/closed")), QFileDevice::Permissions());
    EXPECT_EQ(CSystem::GetTreeSize(Folder(QStringLiteral("t"))), 7);
    // Access is given back so that the temporary directory can be deleted with its contents.
    QFile::setPermissions(Folder(QStringLiteral("t/closed")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);
}

TEST(ScriptTextTest, SuperAndSubscript)
{
    EXPECT_EQ(CSystem::SuperStr(QStringLiteral("x2")), U({0x02E3, 0x00B2}));
    EXPECT_EQ(CSystem::SuperStr(QStringLiteral("H2O")), U({0x1D34, 0x00B2, 0x1D3C}));
    EXPECT_EQ(CSystem::SubStr(QStringLiteral("H2O")), U({'H', 0x2082, 'O'}));
    // Brackets and the plus sign come back unchanged, while n and 1 are replaced.
    EXPECT_EQ(CSystem::SubStr(QStringLiteral("(n+1)")), U({'(', 0x2099, '+', 0x2081, ')'}));
    // The space becomes a hair space, U+200A, and the full stop, the comma and the accented letter
    // vanish, leaving four characters out of seven.
    EXPECT_EQ(CSystem::SuperStr(QStringLiteral("a b.c,é")), U({0x1D43, 0x200A, 0x1D47, 0x1D9C}));
    EXPECT_EQ(CSystem::SubStr(QStringLiteral("1/2 q")), U({0x2081, 0x2044, 0x2082, 0x200A, 'q'}));
    EXPECT_EQ(CSystem::SuperStr(QString()), QString());
    // A second call would expose a lookup that changes its table or keeps state from the first.
    for (int call = 0; call < 2; ++call) // the same text on every call
        EXPECT_EQ(CSystem::SuperStr(QStringLiteral("V")), U({0x2C7D})) << call;
    // Letters without a raised form, here q and Z, are kept as they are and not dropped.
    EXPECT_EQ(CSystem::SuperStr(QStringLiteral("VqZ")), U({0x2C7D, 'q', 'Z'}));
}

TEST(ScriptTextTest, TablesHoldOneCharacterPerInput)
{
    // The size is taken in UCS-4 because a character outside the basic plane takes two QChars and
    // would count as two.
    for (const auto *table : {&early::superspr, &early::subspr})
        for (const QString &entry : *table)
            EXPECT_EQ(entry.toUcs4().size(), 1);
    // These two entries pin positions in the tables; a shifted table would still pass the length
    // check above.
    EXPECT_EQ(early::superspr[15], U({0x2044}));
    EXPECT_EQ(early::subspr[67], QStringLiteral("Z"));
}

// Only a style named "Mountain_Mist" means the development environment, and the
// program carries none of that name.
TEST(CSystemStyleTest, IsInIDEIsFalseUnderEveryCarriedStyle)
{
    ASSERT_EQ(plat::TStyleManager::ActiveStyleName(), plat::TStyleManager::kWindows);
    for (const QString &style : plat::TStyleManager::StyleNames()) {
        ASSERT_TRUE(plat::TStyleManager::TrySetStyle(style));
        EXPECT_FALSE(CSystem::IsInIDE()) << style.toStdString();
    }
    // An unknown style name is refused, and the attempt must not make the check below true.
    EXPECT_FALSE(plat::TStyleManager::TrySetStyle(QStringLiteral("Mountain_Mist")));
    EXPECT_FALSE(CSystem::IsInIDE());
    // The active style is shared by the process, and the first assertion of this test relies on
    // finding this one.
    plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
}

// The machine registry in a temporary store: writable, then refused.
class AdministratorTest : public earlytest::RegistryFixture {};

TEST_F(AdministratorTest, TrueWhenTheMachineStoreIsWritableAndLeavesNoKey)
{
    // A neighbouring key gives the listing below a known content: a key left under Software by the
    // administrator check would appear beside Keep.
    ASSERT_TRUE(early::WinReg::CreateKey(QStringLiteral("Software\\Keep"), plat::HKEY_LOCAL_MACHINE, false));
    EXPECT_TRUE(CSystem::IsAdministrator());
    plat::TRegistry reg(plat::KEY_READ);
    reg.SetRootKey(plat::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software")));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Keep")});
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(AdministratorTest, FalseWhenTheMachineStoreRefusesWrites)
{
    // A directory is made at the path where the store is to be, so it cannot be opened as a file
    // for writing. Unlike permission bits, this also holds for root.
    const QString blocked = dir.filePath(QStringLiteral("blocked/machine.db"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    plat::TRegistry::SetStoreLocation(plat::HKEY_LOCAL_MACHINE, blocked);
    EXPECT_FALSE(CSystem::IsAdministrator());
    EXPECT_TRUE(messages.isEmpty());
}

// File types for the current user in a temporary XDG home.
class FileTypeTest : public earlytest::RegistryFixture {
protected:
    // The old values are saved before they are overwritten, and both XDG folders and the system
    // folder then point below home, so registrations do not reach the real desktop settings.
    void SetUp() override
    {
        RegistryFixture::SetUp();
        ASSERT_TRUE(home.isValid());
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        early::SetSystemDataFolder(home.filePath(QStringLiteral("system")));
        app = home.filePath(QStringLiteral("bin/viewer"));
        // An empty executable gives the registered command a program that exists.
        MakeFile(app, 0);
        QFile::setPermissions(app, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override
    {
        // qgetenv returns a null array for an unset variable and an empty one for a variable set
        // to nothing, so isNull restores either state exactly.
        for (const auto &[name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        early::SetSystemDataFolder(QString());
        RegistryFixture::TearDown();
    }
    // Reads the unnamed value of a key. The marker text keeps a missing key distinct from a key
    // whose value is empty.
    static QString Default(const QString &key)
    {
        plat::TRegistry reg(plat::KEY_READ);
        return reg.OpenKeyReadOnly(key) ? reg.ReadString(QString()) : QStringLiteral("<no key>");
    }
    // Asks the real xdg-mime, which inherits the redirected XDG variables from this process. An
    // empty answer means that no default is set, so a tool that does not finish returns a marker
    // instead and cannot pass for one.
    static QString QueryDefault(const QString &mime)
    {
        QProcess xdg;
        xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
        if (!xdg.waitForFinished(30000))
            return QStringLiteral("<xdg-mime failed>");
        return QString::fromUtf8(xdg.readAllStandardOutput()).trimmed();
    }
    QString Data(const QString &rest) const { return home.filePath(QStringLiteral("data/") + rest); }

    QTemporaryDir home;
    QString app;
    std::vector<std::pair<const char *, QByteArray>> saved;
};

TEST_F(FileTypeTest, RegisterExistsUnregister)
{
    // The last argument selects the current user. The extension leads to a class key named by
    // adding File, here abcFile, which holds the description, icon and open command.
    CSystem::RegisterFileType(QStringLiteral("abc"), QStringLiteral("Abc picture"), QStringLiteral("/icons/abc.png"),
                              app, true);
    EXPECT_EQ(Default(QStringLiteral("Software\\Classes\\.abc")), QStringLiteral("abcFile"));
    EXPECT_EQ(Default(QStringLiteral("Software\\Classes\\abcFile")), QStringLiteral("Abc picture"));
    EXPECT_EQ(Default(QStringLiteral("Software\\Classes\\abcFile\\DefaultIcon")), QStringLiteral("/icons/abc.png"));
    EXPECT_EQ(Default(QStringLiteral("Software\\Classes\\abcFile\\shell\\open\\command")), app + QStringLiteral(" \"%1\""));
    EXPECT_TRUE(CSystem::FileTypeExists(QStringLiteral("abc"), true));
    EXPECT_FALSE(CSystem::FileTypeExists(QStringLiteral("abc"), false));
    // The desktop names use the class name in lower case: abcFile becomes lumora-abcfile.
    EXPECT_EQ(QueryDefault(QStringLiteral("application/x-lumora-abcfile")), QStringLiteral("lumora-abcfile.desktop"));
    EXPECT_TRUE(QFile::exists(Data(QStringLiteral("mime/packages/lumora-abcfile.xml"))));
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("system"))).exists()); // nothing system-wide

    CSystem::UnregisterFileType(QStringLiteral("abc"), true);
    EXPECT_FALSE(CSystem::FileTypeExists(QStringLiteral("abc"), true));
    EXPECT_EQ(Default(QStringLiteral("Software\\Classes\\abcFile")), QStringLiteral("<no key>"));
    EXPECT_EQ(QueryDefault(QStringLiteral("application/x-lumora-abcfile")), QString());
    EXPECT_FALSE(QFile::exists(Data(QStringLiteral("applications/lumora-abcfile.desktop"))));
    EXPECT_FALSE(QFile::exists(Data(QStringLiteral("mime/packages/lumora-abcfile.xml"))));
    // The list existed only for this type, so it goes once its last entry is removed. The next
    // test covers a list that holds other entries.
    EXPECT_FALSE(QFile::exists(Data(QStringLiteral("applications/mimeapps.list"))));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FileTypeTest, UnregisteringKeepsOtherDefaults)
{
    const QString list = Data(QStringLiteral("applications/mimeapps.list"));
    QDir().mkpath(QFileInfo(list).absolutePath());
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Unrelated entries in two sections; registering and unregistering must give back exactly
    // these bytes, including section order and line ends.
    file.write("[Default Applications]\ntext/plain=editor.desktop;\n[Added Associations]\nimage/png=viewer.desktop;\n");
    file.close();
    CSystem::RegisterFileType(QStringLiteral("abc"), QStringLiteral("Abc"), QString(), app, true);
    CSystem::UnregisterFileType(QStringLiteral("abc"), true);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("[Default Applications]\ntext/plain=editor.desktop;\n[Added Associations]\nimage/png=viewer.desktop;\n"));
}

TEST_F(FileTypeTest, UnregisteringANeverRegisteredTypeChangesNothing)
{
    CSystem::RegisterFileType(QStringLiteral("keep"), QStringLiteral("Kept"), QString(), app, true);
    // Unregistering an unknown type is a quiet no-op for both the user and the machine, and leaves
    // the type registered above in place.
    EXPECT_NO_THROW(CSystem::UnregisterFileType(QStringLiteral("zzz"), true));
    EXPECT_NO_THROW(CSystem::UnregisterFileType(QStringLiteral("zzz"), false));
    EXPECT_TRUE(CSystem::FileTypeExists(QStringLiteral("keep"), true));
    EXPECT_EQ(QueryDefault(QStringLiteral("application/x-lumora-keepfile")), QStringLiteral("lumora-keepfile.desktop"));
}

TEST_F(FileTypeTest, AnApplicationPathStaysOneArgument)
{
    // The path combines a space, a double quote, a semicolon, a dollar sign, backticks, a
    // backslash and a percent sign, so one entry exercises every escaping step below.
    const QString odd = home.filePath(QStringLiteral("my apps/view\"er; rm -rf $HOME `x` \\ 100%"));
    CSystem::RegisterFileType(QStringLiteral("odd"), QStringLiteral("Odd\nName"), QString(), odd, true);
    QFile entry(Data(QStringLiteral("applications/lumora-oddfile.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    QString quoted = odd;
    quoted.replace(QStringLiteral("%"), QStringLiteral("%%"));
    // The backslash has to come first; later it would also double the backslashes just added
    // before quotes, dollar signs and backticks.
    for (const char *c : {"\\", "\"", "$", "`"})
        quoted.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    // Doubling comes last and covers the backslashes added above as well: a double quote ends up
    // with two backslashes before it, and an original backslash becomes four.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\")); // the value's own escaping
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"") + quoted + QStringLiteral("\" %f"))) << lines.join('|').toStdString();
    // The line break is written as a backslash and n; a raw one would split the name and start a
    // new line in the entry.
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Odd\\nName")));
}

TEST(DesktopExecTest, QuotesOnlyWhenAReservedCharacterIsThere)
{
    EXPECT_EQ(early::DesktopExecLine(QStringLiteral("/opt/viewer")), QStringLiteral("/opt/viewer %f"));
    EXPECT_EQ(early::DesktopExecLine(QStringLiteral("/opt/my viewer")), QStringLiteral("\"/opt/my viewer\" %f"));
    // Only the quoting of the argument shows here. The second doubling of backslashes, seen in the
    // written entry of the test above, is not part of this function's result.
    EXPECT_EQ(early::DesktopExecLine(QStringLiteral("/a/\"b\"; rm")), QStringLiteral("\"/a/\\\"b\\\"; rm\" %f"));
    // A percent sign is doubled because it introduces field codes such as %f, but it does not call
    // for quotes.
    EXPECT_EQ(early::DesktopExecLine(QStringLiteral("/a/100%")), QStringLiteral("/a/100%% %f"));
}

TEST_F(FileTypeTest, AnExtensionThatIsNoPlainNameStaysInTheRegistry)
{
    // The extension becomes part of file names, where these characters would lead out of the
    // target folder. The registry keys are still written, but neither desktop folder is created.
    CSystem::RegisterFileType(QStringLiteral("../x"), QStringLiteral("Evil"), QString(), app, true);
    EXPECT_TRUE(CSystem::FileTypeExists(QStringLiteral("../x"), true));
    EXPECT_FALSE(QDir(Data(QStringLiteral("applications"))).exists());
    EXPECT_FALSE(QDir(Data(QStringLiteral("mime"))).exists());
}

TEST_F(FileTypeTest, MachineWideGoesToTheSystemFolder)
{
    CSystem::RegisterFileType(QStringLiteral("sys"), QStringLiteral("Sys"), QString(), app, false);
    EXPECT_TRUE(CSystem::FileTypeExists(QStringLiteral("sys"), false));
    // The two scopes are separate: a machine-wide type is not reported as registered for the user.
    EXPECT_FALSE(CSystem::FileTypeExists(QStringLiteral("sys"), true));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("system/applications/lumora-sysfile.desktop"))));
    CSystem::UnregisterFileType(QStringLiteral("sys"), false);
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("system/applications/lumora-sysfile.desktop"))));
    EXPECT_FALSE(CSystem::FileTypeExists(QStringLiteral("sys"), false));
}

TEST(AppDataTest, XdgFoldersWithoutAVersionBranch)
{
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QString path;
    {
        // The inner block limits the replaced system version to the one call. Even with version
        // 5.1 reported, the path must follow the XDG folder.
        const testsvc::TScopedEnvironment windowsXp(
            [](plat::TEnvironment &process) { process.Version = [] { return plat::OSVersion{5, 1}; }; });
        path = CSystem::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, early::adtLocal);
    }
    // Restored before the checks, so a failing expectation cannot leave the variable pointing at a
    // deleted folder.
    saved.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", saved);
    // A vendor folder is put before the given name and the path ends in a slash, so callers can
    // append a file name directly. The call also creates the folder, as the next check shows.
    EXPECT_EQ(path, home.path() + QStringLiteral("/LumoraSoftware/GlimmoraUI/"));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
