// A file-type registration the disk cannot take: no default ever names a desktop
// entry that was not written whole, and an earlier list of defaults keeps its bytes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "early/lib/DesktopFileTypes.h"
#include "tests/support/SmallDisk.h"

namespace {

const QByteArray kDefaults = "[Default Applications]\ntext/plain=editor.desktop;\n";

class DesktopFileTypeDisk : public ::testing::Test {
protected:
    // The defaults are written before each test, so every check compares the list with known
    // earlier bytes, not with a list that registering created.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        WriteDefaults();
    }

    void WriteDefaults() const
    {
        ASSERT_TRUE(QDir().mkpath(Data() + "/applications"));
        QFile list(Data() + "/applications/mimeapps.list");
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(kDefaults);
    }

    QString Data() const { return dir.path() + "/data"; }
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // The marker keeps a list that cannot be opened apart from one that was emptied; neither
        // equals kDefaults.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Register() const
    {
        early::RegisterDesktopFileType({.Extension = "abc", .Description = "Abc", .IconPath = QString(),
                                        .ApplicationPath = "/opt/viewer"},
                                       Data());
    }

    QTemporaryDir dir;
};

TEST_F(DesktopFileTypeDisk, AnEntryThatCannotBeWrittenIsNeverMadeTheDefault)
{
    // A folder that is not empty takes the entry's own path, so no file can be written or renamed
    // there, while the list beside it stays writable.
    ASSERT_TRUE(QDir().mkpath(Data() + "/applications/" + early::DesktopEntryName("abc") + "/inside"));
    Register();
    EXPECT_EQ(Read(Data() + "/applications/mimeapps.list"), kDefaults);
}

TEST_F(DesktopFileTypeDisk, AFullDiskLeavesNoEmptyFilesAndTheDefaultsAsTheyWere)
{
    TSmallDisk disk;
    // An empty answer means the disk is mounted; otherwise the text is the reason for skipping.
    const QString why = disk.Mount(Data());
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    WriteDefaults(); // now on the small disk
    // Filling comes after the defaults are written and before registering, so only the
    // registration runs out of room.
    ASSERT_TRUE(disk.Fill());
    Register();
    EXPECT_EQ(Read(Data() + "/applications/mimeapps.list"), kDefaults);
    EXPECT_FALSE(QFile::exists(Data() + "/applications/" + early::DesktopEntryName("abc")));
    EXPECT_FALSE(QFile::exists(Data() + "/mime/packages/lumora-abcfile.xml"));
}

} // namespace
