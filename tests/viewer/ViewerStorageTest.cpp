// What the main window reads at start and writes at close, and a close by signal.
#include <csignal>

#include "viewer/SignalCloser.h"
#include "tests/support/Unprivileged.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// Checks the viewer's files by their exact bytes. A test puts files into the window's folder
// before Open, since they are read at start, then changes lists or options, closes the window and
// compares what is on disk. Errors arrive in the global reports, and FHTTP shows whether the
// client is still alive, which tells a close that went through from one that was refused. Tests
// that loop over cases reset form so that the next window reads the folder afresh.
class ViewerStorage : public ViewerTest {};

// Copies the string's 16-bit units as they lie in memory, two bytes each and without a byte order
// mark, so the result is little-endian on a little-endian machine. "ab" gives 61 00 62 00.
QByteArray Utf16LE(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

TEST_F(ViewerStorage, CloseWritesTheListsAndMarkersExactly)
{
    TForm1 &w = Open();
    w.itemhistory->addItems({"abc123", "zz9yy8"});
    w.GenNewOnError->setChecked(true);
    w.MultiView->setChecked(true);
    ASSERT_TRUE(w.close());
    EXPECT_EQ(FileBytes("history.dat"), "abc123\r\nzz9yy8\r\n");
    // Two entries of six characters, each with a two-byte line break: 2 * (6 + 2) = 16.
    EXPECT_EQ(FileBytes("history.dat").size(), 16);
    EXPECT_EQ(FileBytes("favlist.dat"), "") << "an empty list gives an empty file";
    // An option that is on is stored as an empty file whose presence is the value; one that is off
    // has no file at all.
    EXPECT_EQ(FileBytes("gennewonerror.dat"), "");
    EXPECT_EQ(FileBytes("multiview.dat"), "");
    EXPECT_FALSE(QFile::exists(Folder() + "skipseen.dat"));
    EXPECT_FALSE(QFile::exists(Folder() + "dark.dat"));
    EXPECT_EQ(FHTTP, nullptr) << "the client is released when closing goes through";
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ViewerStorage, StartRestoresMarkersAndListsAndCloseDeletesTurnedOffMarkers)
{
    WriteFile("skipseen.dat", "any content counts");
    WriteFile("gennewonerror.dat", "");
    WriteFile("dark.dat", "");
    // Mixes a lone CR, a lone LF and a missing final break. All three entries must be read, and
    // the close writes them back with CR LF after each, the last included.
    WriteFile("history.dat", "aaaaaa\rbbbbbb\ncccccc"); // last line without a break
    WriteFile("favlist.dat", "bbbbbb\r\n");
    TForm1 &w = Open();
    EXPECT_TRUE(w.SkipSeen->isChecked());
    EXPECT_TRUE(w.GenNewOnError->isChecked());
    EXPECT_FALSE(w.MultiView->isChecked());
    EXPECT_TRUE(dark);
    EXPECT_EQ(History(), (QStringList{"aaaaaa", "bbbbbb", "cccccc"}));
    EXPECT_EQ(glim::ListEntries(w.favlist), QStringList{"bbbbbb"});
    w.SkipSeen->setChecked(false);
    // The start found dark.dat, so this click switches to the light look and the close has to
    // delete the marker.
    Handle([&] { w.BtThemeClick(); });
    ASSERT_TRUE(w.close());
    EXPECT_FALSE(QFile::exists(Folder() + "skipseen.dat"));
    EXPECT_FALSE(QFile::exists(Folder() + "dark.dat"));
    EXPECT_TRUE(QFile::exists(Folder() + "gennewonerror.dat"));
    EXPECT_EQ(FileBytes("history.dat"), "aaaaaa\r\nbbbbbb\r\ncccccc\r\n");
}

TEST_F(ViewerStorage, AnUnreadableListAtStartIsReportedAndTheWindowOpens)
{
    WriteFile("skipseen.dat", "");
    WriteFile("favlist.dat", "fav001\r\n");
    // A file every read of which fails, even for root (a folder would not count).
    ASSERT_TRUE(QFile::link("/proc/self/mem", Folder() + "history.dat"));
    TForm1 &w = Open();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("history.dat"));
    EXPECT_TRUE(w.SkipSeen->isChecked()) << "the markers come before the lists";
    EXPECT_EQ(glim::ListEntries(w.favlist), QStringList{"fav001"}) << "the other list still loads";
    // The start went on past the failed list and still made the client.
    EXPECT_NE(FHTTP, nullptr);
}

// One list file the user may write but not read: it is reported, the other list
// loads, and the close leaves the unreadable file's bytes as they were and writes the
// run's entries beside it, saying where.
TEST_F(ViewerStorage, AListThatCouldNotBeReadKeepsItsFileAtTheClose)
{
    // Permission bits do not stop root from reading, so the body needs an ordinary user. When this
    // returns true the body is not run again here.
    if (testsvc::RanInUnprivilegedChild())
        return;
    struct Case {
        const char *unreadable;
        const char *readable;
    };
    // Both lists take the unreadable part in turn, so neither can depend on being the one that is
    // loaded or saved first.
    for (const Case &c : {Case{"history.dat", "favlist.dat"}, Case{"favlist.dat", "history.dat"}}) {
        SCOPED_TRACE(c.unreadable);
        WriteFile(c.unreadable, "aaaaaa\r\nbbbbbb\r\n");
        WriteFile(c.readable, "cccccc\r\n");
        // Writing stays allowed on purpose: a close that simply saved the list would succeed and
        // destroy the two old entries.
        ASSERT_TRUE(QFile::setPermissions(Folder() + c.unreadable, QFileDevice::WriteOwner));
        reports.clear();
        TForm1 &w = Open();
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains(c.unreadable)) << reports[0].toStdString();
        const bool historyUnreadable = QByteArray(c.unreadable) == "history.dat";
        QListWidget *unreadList = historyUnreadable ? w.itemhistory : w.favlist;
        QListWidget *readList = historyUnreadable ? w.favlist : w.itemhistory;
        EXPECT_EQ(unreadList->count(), 0);
        EXPECT_EQ(glim::ListEntries(readList), QStringList{"cccccc"});
        // Both lists get a new entry, so the close has something to save for each: dddddd must go
        // beside the kept file, eeeeee into the normal one.
        unreadList->addItem("dddddd");
        readList->addItem("eeeeee");
        // Taken before the close, so that subtracting it from the later listing leaves the files
        // the close created.
        const QStringList before = QDir(Folder()).entryList(QDir::Files);
        ASSERT_TRUE(w.close());
        // Reading is allowed again so that the test can compare the kept bytes.
        ASSERT_TRUE(QFile::setPermissions(Folder() + c.unreadable, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        EXPECT_EQ(FileBytes(c.unreadable), "aaaaaa\r\nbbbbbb\r\n");
        EXPECT_EQ(FileBytes(c.readable), "cccccc\r\neeeeee\r\n");
        QStringList added = QDir(Folder()).entryList(QDir::Files);
        for (const QString &name : before)
            added.removeAll(name);
        // The look's marker may also be written at the close and has nothing to do with the lists.
        added.removeAll("dark.dat");
        ASSERT_EQ(added.size(), 1) << added.join(", ").toStdString();
        // The name has to start with the original name and a full stop; the rest is left open.
        EXPECT_TRUE(added[0].startsWith(QString(c.unreadable) + ".")) << added[0].toStdString();
        EXPECT_EQ(FileBytes(added[0]), "dddddd\r\n") << "the run's entries, beside the kept file";
        ASSERT_EQ(reports.size(), 2) << "the close says where they went";
        EXPECT_TRUE(reports[1].contains(added[0])) << reports[1].toStdString();
        for (const QString &name : added)
            QFile::remove(Folder() + name);
        form.reset();
    }
}

TEST_F(ViewerStorage, ListsKeepTheirEncodingAndMark)
{
    // The close keeps the mark and encoding it read, but turns line breaks into CR LF and ends the
    // last line. The UTF-8 literals are split after the mark because a, b and c are hex digits and
    // would otherwise be taken into the \xBF escape.
    struct Case {
        const char *name;
        QByteArray read;
        QByteArray written;
    } const cases[] = {
        {"utf-16 le", QByteArray("\xFF\xFE", 2) + Utf16LE("abc123\r\nxyz789"),
         QByteArray("\xFF\xFE", 2) + Utf16LE("abc123\r\nxyz789\r\n")},
        {"utf-8 mark", "\xEF\xBB\xBF" "abc123\nxyz789\n", "\xEF\xBB\xBF" "abc123\r\nxyz789\r\n"},
        {"no mark", "abc123\r\nxyz789\r\n", "abc123\r\nxyz789\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("favlist.dat", c.read);
        TForm1 &w = Open();
        EXPECT_EQ(glim::ListEntries(w.favlist), (QStringList{"abc123", "xyz789"}));
        ASSERT_TRUE(w.close());
        EXPECT_EQ(FileBytes("favlist.dat"), c.written);
        form.reset();
    }
}

TEST_F(ViewerStorage, CloseDeletesTheFiveTemporaryPicturesOnly)
{
    // Six files go in, and temp.webp is the one whose extension is not on the deletion list, so it
    // has to survive.
    for (const char *name : {"temp.png", "temp.jpg", "temp.jpeg", "temp.gif", "temp.bmp", "temp.webp"})
        WriteFile(name, "x");
    TForm1 &w = Open();
    ASSERT_TRUE(w.close());
    const QStringList left = QDir(Folder()).entryList({"temp.*"}, QDir::Files);
    EXPECT_EQ(left, QStringList{"temp.webp"});
}

TEST_F(ViewerStorage, APictureWithAnUpperCaseExtensionLeavesNoTemporaryFileAtClose)
{
    service->RoutePicture("img/pic.PNG", testsvc::PngBytes(4, 4));
    ServeEveryPage("img/pic.PNG");
    TForm1 &w = Open();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Shown(), nullptr);
    // The extension was put in lower case when the file was stored. Under the name temp.PNG the
    // close would miss it on a file system that tells case apart.
    EXPECT_EQ(QDir(Folder()).entryList({"temp.*"}, QDir::Files), QStringList{"temp.png"});
    ASSERT_TRUE(w.close());
    EXPECT_TRUE(QDir(Folder()).entryList({"temp.*"}, QDir::Files).isEmpty());
}

TEST_F(ViewerStorage, AFailedWriteReportsTheErrorAndKeepsTheWindowOpenAndUsable)
{
    TForm1 &w = Open();
    w.show();
    w.itemhistory->addItem("abc123");
    // The folder is not empty, so the list can neither be opened for writing there nor moved into
    // its place. It is made after Open, so the one report expected below comes from the close.
    QDir().mkpath(Folder() + "history.dat/blocker"); // a folder where the list goes
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("history.dat"));
    EXPECT_NE(FHTTP, nullptr) << "the client stays while the window stays";
    EXPECT_FALSE(QFile::exists(Folder() + "favlist.dat")) << "the steps after the failure do not run";

    // Generating a picture after the refused close shows that the client and the loader still
    // work.
    service->RoutePicture("img/a.png", testsvc::PngBytes(3, 3));
    ServeEveryPage("img/a.png");
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_NE(Shown(), nullptr);

    QDir(Folder() + "history.dat").removeRecursively();
    EXPECT_TRUE(w.close());
    // The id generated after the refused close follows the entry added by hand, so nothing from
    // the first attempt is lost or written twice.
    EXPECT_EQ(FileBytes("history.dat"), "abc123\r\n" + currentid.toLatin1() + "\r\n");
}

TEST_F(ViewerStorage, AFailedCloseDuringALoadLeavesGenerateUsable)
{
    // The three-second delay keeps the picture load running while the close is tried.
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(30, 30), "image/png").Delay(3000));
    ServeEveryPage("img/slow.png");
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    // Waits until the request has reached the service; closing earlier might not meet a load in
    // progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Hits("img/slow.png") > 0; }, 5000)) << "the load runs";
    ASSERT_FALSE(w.BtGen->isEnabled());
    QDir().mkpath(Folder() + "history.dat/blocker");
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(testsvc::TLoaderProbe::Busy(w)) << "the load was cancelled before the temporary files went";
    EXPECT_TRUE(w.BtGen->isEnabled());
    EXPECT_TRUE(w.Stat->isHidden());

    // The new picture is 7 by 5 and the slow one 30 by 30, so the size check at the end would
    // notice a late result of the cancelled load.
    service->RoutePicture("img/a.png", testsvc::PngBytes(7, 5));
    ServeEveryPage("img/a.png");
    QTest::mouseClick(w.BtGen, Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->size(), QSize(7, 5));
}

TEST_F(ViewerStorage, TerminationSignalClosesTheWindowAndSaves)
{
    TForm1 &w = Open();
    w.show();
    w.itemhistory->addItem("sig123");
    // Has to exist before the signal is raised, because the default action of SIGTERM would end
    // the test process. The close comes through the event loop, which is why the test waits for
    // it.
    glim::TSignalCloser closer(&w);
    ::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(FileBytes("history.dat"), "sig123\r\n");
}

} // namespace
