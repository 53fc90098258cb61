// The earlier window closing on a full or read-only disk: the error is reported,
// the window stays open and the lists on disk keep their bytes.
#include <QRegularExpression>

#include "tests/early-viewer/EarlyViewerFixture.h"
#include "tests/support/SmallDisk.h"

namespace {

class EarlyDiskFaults : public EarlyViewerTest {
protected:
    // The base class is torn down while the disk is still mounted, and the disk goes last. This
    // also covers a test that leaves its loop early.
    void TearDown() override
    {
        EarlyViewerTest::TearDown();
        disk.Unmount();
    }

    TSmallDisk disk;
};

TEST_F(EarlyDiskFaults, ClosingWithListsThatCannotBeWrittenKeepsThemOnDiskAndTheWindowOpen)
{
    const struct {
        const char *name;
        bool readOnly;
        const char *reason;
    } cases[] = {
        {"full", false, "No space left on device"},
        {"read-only", true, "Read-only file system|is not writable"},
    };
    const QByteArray history = "abc123\r\nzz9yy8\r\n";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string means the disk was mounted; otherwise it holds the reason, and the test
        // is skipped.
        const QString why = disk.Mount(Folder());
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        WriteFile("history.dat", history);
        WriteFile("favlist.dat", "fav001\r\n");
        early::TForm1 &w = Open();
        // The new entry makes the list differ from the file. It and both files must come before
        // the disk is filled or locked.
        w.itemhistory->addItem("new001");
        ASSERT_TRUE(c.readOnly ? disk.MakeReadOnly() : disk.Fill());

        EXPECT_FALSE(w.close()) << "the window stays open";
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].contains("history.dat")) << reports[0].toStdString();
        // The reason is a regular expression, so the read-only case accepts either wording.
        EXPECT_TRUE(reports[0].contains(QRegularExpression(c.reason))) << reports[0].toStdString();
        EXPECT_EQ(FileBytes("history.dat"), history);
        EXPECT_EQ(FileBytes("favlist.dat"), "fav001\r\n");
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), (QStringList{"favlist.dat", "history.dat"}))
            << "no temporary file is left beside the lists";
        EXPECT_NE(glim::FHTTP, nullptr);
        // The window goes before its disk is unmounted, and the reports are emptied so that the
        // next case again counts one.
        form.reset();
        reports.clear();
        disk.Unmount();
    }
}

} // namespace
