// Replacing a file: the new bytes take the name whole, or the old file stays byte
// for byte, nothing is left beside it and the caller learns why.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "platform/FileReplace.h"
#include "tests/support/SmallDisk.h"

namespace {

using plat::TDurability;

const QByteArray kOld = "abc123\r\nzz9yy8\r\n";

// Reads in binary, so line ends come back as stored. A file that can't be opened gives a marker
// instead of empty bytes, which keeps a vanished file apart from one replaced with empty content.
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden names are listed too, since a leftover temporary file may start with a dot. Sorting by
// name lets two listings be compared directly.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file and folder below folder, with each file's bytes.
QStringList Tree(const QString &folder)
{
    QStringList tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // A file becomes "path=bytes" and a folder "path/", so the two are told apart. Latin-1
        // maps each byte to one character, so a changed byte changes the entry.
        tree.append(path + (it.fileInfo().isFile() ? "=" + QString::fromLatin1(Read(path)) : "/"));
    }
    // QDirIterator promises no order; without the sort two equal trees could compare unequal.
    tree.sort();
    return tree;
}

const struct {
    const char *name;
    TDurability durability;
} kDurabilities[] = {{"flushed", TDurability::Flushed}, {"cache", TDurability::Cache}};

class FileReplace : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const QString &name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

TEST_F(FileReplace, NewBytesTakeTheNameWholeAndNothingIsLeftBeside)
{
    for (const auto &d : kDurabilities) {
        SCOPED_TRACE(d.name);
        const QString target = Path("history.dat");
        // The second round finds the empty file the first one left. Removing it makes the first
        // replacement below create the name rather than take it over.
        QFile::remove(target);
        ASSERT_TRUE(plat::ReplaceFile(target, QByteArray("first\r\n"), d.durability).Replaced());
        EXPECT_EQ(Read(target), "first\r\n");
        const QByteArray big(100000, 'x'); // more than one write buffer
        ASSERT_TRUE(plat::ReplaceFile(target, big, d.durability).Replaced());
        EXPECT_EQ(Read(target), big);
        ASSERT_TRUE(plat::ReplaceFile(target, QByteArray(), d.durability).Replaced());
        EXPECT_EQ(Read(target), "") << "an empty content gives an empty file";
        EXPECT_EQ(Entries(dir.path()), QStringList{"history.dat"});
    }
}

TEST_F(FileReplace, FailuresKeepTheOldFileAndSayWhy)
{
    // The text is 8 bytes long, so the writer reports success only when the device took all of
    // them.
    const auto writeNew = [](QIODevice &device) { return device.write("new123\r\n") == 8; };
    const struct {
        const char *name;
        const char *file;
        std::function<void(const QString &target)> arrange;
        plat::TContentWriter write;
        const char *reason;
    } cases[] = {
        {"the writer gives up half-way", "history.dat", [](const QString &target) { Write(target, kOld); },
         [](QIODevice &device) {
             // Some bytes are already handed over when the writer returns false, so the failure
             // comes after the replacement has begun.
             device.write("new");
             return false;
         },
         "Writing was stopped"},
        {"the folder is missing", "missing/history.dat", [](const QString &) {}, writeNew, "missing/history.dat"},
        {"a folder holds the name", "history.dat",
         [](const QString &target) { Write(QDir().mkpath(target) ? target + "/inside" : target, kOld); }, writeNew,
         "history.dat"},
    };
    for (const auto &d : kDurabilities) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(d.name) + ": " + c.name);
            QTemporaryDir folder;
            const QString target = folder.path() + "/" + c.file;
            c.arrange(target);
            // Taken after arrange, so it includes what that made. For the missing folder it is
            // empty, so ReplaceFile must not create that folder either; for a folder holding the
            // name it lists "history.dat/" and the file inside.
            const QStringList before = Tree(folder.path());
            const plat::TReplaceOutcome outcome = plat::ReplaceFile(target, c.write, d.durability);
            EXPECT_FALSE(outcome.Replaced());
            EXPECT_TRUE(outcome.Error.contains(target)) << outcome.Error.toStdString();
            EXPECT_TRUE(outcome.Error.contains(c.reason)) << outcome.Error.toStdString();
            EXPECT_EQ(Tree(folder.path()), before) << "the old file stays, nothing is left beside it";
        }
    }
}

// A full or read-only disk of its own; needs root to mount.
class FileReplaceOnSmallDisk : public FileReplace {
protected:
    void SetUp() override
    {
        FileReplace::SetUp();
        // Mount gives an empty string on success and otherwise the reason, with which the test is
        // skipped, not failed.
        const QString why = disk.Mount(Path("disk"));
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // Has to happen here, before the test fills the disk or makes it read-only.
        Write(Path("disk/history.dat"), kOld);
    }

    // As a member of the derived class it is destroyed before dir, so the folder holding its mount
    // point still exists then.
    TSmallDisk disk;
};

TEST_F(FileReplaceOnSmallDisk, AFullOrReadOnlyDiskKeepsTheOldFileAndSaysWhy)
{
    const struct {
        const char *name;
        QByteArray bytes;
        bool readOnly;
        const char *reason;
    } cases[] = {
        // Short enough to sit in the write buffer until the file is closed.
        {"full, a short list", "new123\r\n", false, "No space left on device"},
        {"full, a long download", QByteArray(100000, 'x'), false, "No space left on device"},
        // Qt refuses a file on a read-only disk before the system does.
        {"read-only", "new123\r\n", true, "Read-only file system|is not writable"},
    };
    const QString target = Path("disk/history.dat");
    // The rows share one disk, and nothing here makes it writable again, so the read-only row has
    // to come last.
    for (const auto &c : cases) {
        if (c.readOnly)
            ASSERT_TRUE(disk.MakeReadOnly());
        else
            ASSERT_TRUE(disk.Fill());
        // Listed after the disk is filled, so that files made by the filling don't count as
        // leftovers.
        const QStringList before = Entries(Path("disk"));
        for (const auto &d : kDurabilities) {
            SCOPED_TRACE(std::string(c.name) + ", " + d.name);
            const plat::TReplaceOutcome outcome = plat::ReplaceFile(target, c.bytes, d.durability);
            EXPECT_FALSE(outcome.Replaced());
            EXPECT_TRUE(outcome.Error.contains(target)) << outcome.Error.toStdString();
            EXPECT_TRUE(outcome.Error.contains(QRegularExpression(c.reason))) << outcome.Error.toStdString();
            EXPECT_EQ(Read(target), kOld);
            EXPECT_EQ(Entries(Path("disk")), before) << "no temporary file is left behind";
        }
    }
}

} // namespace
