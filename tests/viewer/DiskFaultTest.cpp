// The window on a full or read-only disk: closing keeps the lists on disk as they
// were and the window open, a save that cannot be written says so and keeps an
// earlier copy, and a picture that cannot be stored ends as a failed load.
#include <QDir>
#include <QRegularExpression>

#include "platform/Paths.h"

#include "tests/support/SmallDisk.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// Each entry ends in CRLF, the form in which the window writes its lists, so a test can append
// "new001\r\n" to get the expected file.
const QByteArray kHistory = "abc123\r\nzz9yy8\r\n";
const QByteArray kFavorites = "fav001\r\n";

// Every entry of folder, a file with its bytes, to show nothing changed (the disk's
// hidden filler aside).
QStringList FilesWithBytes(const QString &folder)
{
    QStringList files;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile file(info.filePath());
        // A file "a" holding "hi" gives "a=6869". A folder cannot be opened as a file and gives
        // its name with "/", and its contents are not visited. Sorting by name makes two snapshots
        // comparable as lists.
        files.append(info.fileName() + (file.open(QIODevice::ReadOnly) ? "=" + file.readAll().toHex() : "/"));
    }
    return files;
}

// Gives each test a home of its own and a service with one picture for the code abc123. Tests
// mount a small disk over the data or Downloads folder, prepare files and the window while it
// still takes writes, and only then break it.
class DiskFaults : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        ASSERT_TRUE(home.isValid());
        // Without XDG user dirs the desktop's Downloads folder is the one in the home.
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
        // The tests mount over and look into Downloads(), so it must be the very folder the
        // program resolves, or they would check the wrong place.
        ASSERT_EQ(plat::DownloadsFolder(), Downloads());
        service->RoutePicture("img/shot.png", testsvc::PngBytes(12, 9, 0x00AA00));
        service->RoutePage("abc123", PictureUrl("img/shot.png"));
    }

    void TearDown() override
    {
        ViewerTest::TearDown();
        // Also reached when a failed assertion left the test early with the disk still mounted. It
        // comes after the base's teardown and before the home folder below it is removed.
        disk.Unmount();
        qunsetenv("XDG_CONFIG_HOME");
        qputenv("HOME", oldHome);
    }

    QString Downloads() const { return home.path() + "/Downloads"; }
    QString Notice() const
    {
        // Title and text in one string, so one comparison covers both, and a notice that never
        // appeared shows up as "<hidden>".
        return form->Notif->isHidden() ? "<hidden>" : form->ai_1->text() + "|" + form->ai_2->text();
    }

    // Makes the mounted disk full or read-only.
    void Break(bool readOnly)
    {
        ASSERT_TRUE(readOnly ? disk.MakeReadOnly() : disk.Fill());
    }

    QTemporaryDir home;
    QByteArray oldHome;
    TSmallDisk disk;
};

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper it would
// leave the helper and the test would go on without its disk. Mount answers with an empty string
// on success, otherwise with the reason.
#define MOUNT_OR_SKIP(folder)                                                                                        \
    do {                                                                                                             \
        const QString why = disk.Mount(folder);                                                                      \
        if (!why.isEmpty())                                                                                          \
            GTEST_SKIP() << why.toStdString();                                                                       \
    } while (false)

const struct {
    const char *name;
    bool readOnly;
    // Used as a regular expression, so "|" separates alternative messages.
    const char *reason;
} kBrokenDisks[] = {
    {"full", false, "No space left on device"},
    // Qt refuses a file on a read-only disk before the system does.
    {"read-only", true, "Read-only file system|is not writable"},
};

TEST_F(DiskFaults, ClosingWithListsThatCannotBeWrittenKeepsThemOnDiskAndTheWindowOpen)
{
    for (const auto &d : kBrokenDisks) {
        SCOPED_TRACE(d.name);
        // Mounted before the lists are written, so they land on the disk that is broken later.
        MOUNT_OR_SKIP(Folder());
        WriteFile("history.dat", kHistory);
        WriteFile("favlist.dat", kFavorites);
        TForm1 &w = Open();
        w.itemhistory->addItem("new001");
        // Both lists now differ from their files, so a write of either would show in the bytes.
        w.favlist->clear();
        Break(d.readOnly);
        // Taken after the disk is broken, so the comparison covers only what the close does.
        const QStringList before = FilesWithBytes(Folder());

        EXPECT_FALSE(w.close()) << "the window stays open";
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains(QRegularExpression(d.reason))) << reports[0].toStdString();
        EXPECT_EQ(FileBytes("history.dat"), kHistory);
        EXPECT_EQ(FileBytes("favlist.dat"), kFavorites);
        EXPECT_EQ(FilesWithBytes(Folder()), before) << "nothing changed, nothing left beside the lists";
        EXPECT_NE(FHTTP, nullptr) << "the client is only released when closing goes through";

        // Once the disk takes them again, the next close writes what the window holds.
        disk.Unmount();
        EXPECT_TRUE(w.close());
        EXPECT_EQ(FileBytes("history.dat"), kHistory + "new001\r\n");
        // An empty file, not a missing one, for which FileBytes gives "<missing>".
        EXPECT_EQ(FileBytes("favlist.dat"), "");
        form.reset();
        // The next disk's pass expects exactly one report again.
        reports.clear();
    }
}

// Needs no mounted disk, so it also runs where mounting is not possible.
TEST_F(DiskFaults, ClosingWhenAListsNameIsTakenByAFolderReportsItAndKeepsTheWindowOpen)
{
    WriteFile("favlist.dat", kFavorites);
    // The folder inside keeps history.dat from being an empty folder, which could simply be
    // removed to make room for the file.
    ASSERT_TRUE(QDir().mkpath(Folder() + "history.dat/inside"));
    TForm1 &w = Open();
    w.itemhistory->addItem("new001");
    EXPECT_FALSE(w.close());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("history.dat")) << reports[0].toStdString();
    EXPECT_TRUE(QFileInfo(Folder() + "history.dat/inside").isDir());
    EXPECT_EQ(FileBytes("favlist.dat"), kFavorites) << "the close stops at the first failure";
}

TEST_F(DiskFaults, MarkersThatCannotBeRemovedStopTheCloseWithTheirName)
{
    MOUNT_OR_SKIP(Folder());
    WriteFile("dark.dat", "");
    WriteFile("history.dat", kHistory);
    TForm1 &w = Open();
    // The marker file alone, empty as it is, makes the window open dark.
    ASSERT_TRUE(dark);
    Handle([&] { w.BtThemeClick(); }); // the light look: dark.dat is to go
    // Read-only and not full, because a full disk would still let a file be deleted. It comes
    // after the click, so the removal fails during the close.
    Break(true);
    EXPECT_FALSE(w.close());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("dark.dat")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("Read-only file system")) << reports[0].toStdString();
    EXPECT_TRUE(QFileInfo(Folder() + "dark.dat").isFile());
    EXPECT_EQ(FileBytes("history.dat"), kHistory);
}

TEST_F(DiskFaults, SavesThatTheDiskCannotTakeSaySoAndKeepTheEarlierCopy)
{
    const struct {
        const char *name;
        // The file expected in Downloads. The dialog's answer "mine.png" becomes "mine.png.png",
        // as the picture's extension is added to the chosen name.
        const char *file;
        std::function<plat::TTask(TForm1 &)> save;
        QString notice;
    } saves[] = {
        {"Save", "img-abc123.png", [](TForm1 &w) { return w.BtSaveClick(); },
         "A problem occured!|The file could not be saved to your downloads folder!"},
        {"favorite Save", "mine.png.png",
         [this](TForm1 &w) {
             w.favlist->SetItemIndex(0);
             saveAs = [this](const QString &) { return Downloads() + "/mine.png"; };
             return w.MenuItem4Click();
         },
         "Error|Could not save"},
    };
    for (const auto &d : kBrokenDisks) {
        MOUNT_OR_SKIP(Downloads());
        for (const auto &s : saves) {
            // Closed at the end of each pass, so the earlier copy's bytes have left the buffer
            // before the disk is filled or made read-only.
            QFile earlier(Downloads() + "/" + s.file);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy");
        }
        TForm1 &w = Open();
        // Set after Open, whose StartUnit clears it.
        currentid = "abc123";
        w.favlist->addItem("abc123");
        Break(d.readOnly);
        const QStringList before = FilesWithBytes(Downloads());
        for (const auto &s : saves) {
            SCOPED_TRACE(std::string(d.name) + ", " + s.name);
            // The result is not checked: what counts is the notice and the files left behind.
            Act([&] { return s.save(w); });
            EXPECT_EQ(Notice(), s.notice);
            EXPECT_EQ(FilesWithBytes(Downloads()), before) << "the earlier copy stays, no file is left beside it";
        }
        form.reset();
        disk.Unmount();
    }
}

// Two ways to fail: on the full disk the new picture cannot be stored, and on the read-only one an
// earlier temp.png is still there and must not be taken for the new picture.
TEST_F(DiskFaults, APictureTheDataFolderCannotTakeEndsAsAFailedLoad)
{
    const struct {
        const char *name;
        bool readOnly;
        bool staleTemp; // a picture of an earlier run still lies there
        QString tip;
        bool error;
    } cases[] = {
        {"full", false, false, "File not avalabile on server.", false},
        {"read-only, with an earlier picture", true, true, "Image is of invalid format", true},
    };
    ServeEveryPage("img/shot.png");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MOUNT_OR_SKIP(Folder());
        // Written while the disk still takes it. Its 20 by 20 size and colour differ from the
        // served 12 by 9 picture.
        if (c.staleTemp)
            WriteFile("temp.png", testsvc::PngBytes(20, 20, 0x0000AA));
        TForm1 &w = Open();
        Break(c.readOnly);
        // Generate itself runs to its end; the failure belongs to the load it started, which
        // WaitIdle waits for.
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        EXPECT_FALSE(w.InfoPn->isHidden());
        EXPECT_EQ(w.TipIn->text(), c.tip);
        // Exactly one of the two marks is visible: err when the case expects an error, exx
        // otherwise.
        EXPECT_EQ(w.err->isHidden(), !c.error);
        EXPECT_EQ(w.exx->isHidden(), c.error);
        EXPECT_EQ(Shown(), nullptr) << "neither the new nor an earlier picture is shown";
        // A failed load must give the button back, or no further picture could be asked for.
        EXPECT_TRUE(w.BtGen->isEnabled());
        form.reset();
        disk.Unmount();
    }
}

} // namespace
