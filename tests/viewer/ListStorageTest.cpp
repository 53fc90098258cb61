// The list and marker files of the data folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "viewer/ListStorage.h"
#include "platform/Exceptions.h"

using glim::TTextEncoding;

namespace {

// Checks how lists of text lines are decoded, encoded, read and written, and how marker files are
// set and removed. The first tests work mostly on bytes in memory: these UTF-16 helpers build the
// input and the expected output without the code under test, and a round trip then joins encoder
// and decoder. The ListFiles tests work in a temporary folder and look at the raw bytes left on
// disk, also after a write that fails.
QByteArray Utf16LE(const QString &text)
{
    // The units are copied in the machine's own byte order, so this yields little-endian bytes
    // only on a little-endian machine. Each unit takes two bytes, hence twice the size.
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray Utf16BE(const QString &text)
{
    QByteArray bytes = Utf16LE(text);
    // Swaps the two bytes of each unit: the letter a goes from 61 00 to 00 61. The bound is tested
    // on i + 1, so an empty array is left alone.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

struct DecodeCase {
    const char *name;
    QByteArray bytes;
    QStringList lines;
    // Plain is expected for a file without a mark, whether its bytes are UTF-8 or Windows-1252.
    TTextEncoding encoding;
};

TEST(ListStorage, DecodesLineBreaksAndMarks)
{
    // The Windows-1252 row relies on E9 followed by a space not being valid UTF-8, which is what
    // sets it apart from the unmarked UTF-8 row above it. The UTF-8 mark is a string literal of
    // its own because a hex escape would otherwise swallow the c after it as another digit.
    const DecodeCase cases[] = {
        {"crlf", "abc123\r\nzz9yy8\r\n", {"abc123", "zz9yy8"}, TTextEncoding::Plain},
        {"lone cr and lf", "a1\rb2\nc3\r\n", {"a1", "b2", "c3"}, TTextEncoding::Plain},
        {"last line without break", "a1\r\nb2", {"a1", "b2"}, TTextEncoding::Plain},
        {"blank line inside kept", "a1\r\n\r\nb2\r\n", {"a1", "", "b2"}, TTextEncoding::Plain},
        {"empty file", "", {}, TTextEncoding::Plain},
        {"utf-8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nx", {QString::fromUtf8("café"), "x"}, TTextEncoding::Utf8Bom},
        {"utf-16 le mark", QByteArray("\xFF\xFE", 2) + Utf16LE("ab12\r\ncd34"), {"ab12", "cd34"},
         TTextEncoding::Utf16LE},
        {"utf-16 be mark", QByteArray("\xFE\xFF", 2) + Utf16BE("ab12\ncd34\n"), {"ab12", "cd34"},
         TTextEncoding::Utf16BE},
        {"plain utf-8", "caf\xC3\xA9\r\n", {QString::fromUtf8("café")}, TTextEncoding::Plain},
        {"windows-1252 bytes", "caf\xE9 \x80\r\n", {QString::fromUtf8("café €")}, TTextEncoding::Plain},
    };
    for (const DecodeCase &c : cases) {
        const glim::TTextList list = glim::DecodeTextList(c.bytes);
        EXPECT_EQ(list.Lines, c.lines) << c.name;
        EXPECT_EQ(list.Encoding, c.encoding) << c.name;
    }
}

// Blank lines are entries in every line-end form a list file comes with (Windows',
// Unix', the old Mac's) and in every encoding: between two entries, at the start,
// at the end, two in a row. A break after the last line adds none. Read from a file
// as from memory.
TEST(ListStorage, BlankLinesStayInEveryLineEndForm)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath("history.dat");
    const std::pair<const char *, QString> lineEnds[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    const std::pair<const char *, std::function<QByteArray(const QString &)>> encodings[] = {
        {"plain", [](const QString &text) { return text.toUtf8(); }},
        {"utf-8 mark", [](const QString &text) { return "\xEF\xBB\xBF" + text.toUtf8(); }},
        {"utf-16 le mark", [](const QString &text) { return QByteArray("\xFF\xFE", 2) + Utf16LE(text); }},
        {"utf-16 be mark", [](const QString &text) { return QByteArray("\xFE\xFF", 2) + Utf16BE(text); }},
    };
    // The second layout begins and ends with a blank entry, where a decoder that trims or skips
    // empty pieces would lose one.
    const QStringList layouts[] = {
        {"abc123", "", "zz9yy8"},
        {"", "abc123", ""},
        {"abc123", "", "", "zz9yy8"},
    };
    for (const auto &[endName, lineEnd] : lineEnds)
        for (const auto &[encodingName, encode] : encodings)
            for (const QStringList &lines : layouts) {
                // The extra line end closes the last entry. With LF the second layout becomes a
                // break, abc123 and two breaks, which must decode to three entries and not four.
                const QByteArray bytes = encode(lines.join(lineEnd) + lineEnd);
                const std::string name =
                    std::string(endName) + ", " + encodingName + ": " + lines.join(u'|').toStdString();
                EXPECT_EQ(glim::DecodeTextList(bytes).Lines, lines) << name;
                QFile file(fileName);
                // Opening for writing truncates the file, so the 36 combinations can share one
                // name.
                ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
                // Closing flushes the buffered bytes before ReadTextList opens the same file.
                file.close();
                EXPECT_EQ(glim::ReadTextList(fileName).Lines, lines) << name;
            }
}

TEST(ListStorage, EncodesEveryEntryWithCrLfInItsEncoding)
{
    const QStringList lines = {"abc123", "zz9yy8"};
    EXPECT_EQ(glim::EncodeTextList(lines, TTextEncoding::Plain), "abc123\r\nzz9yy8\r\n");
    // An empty list gives no bytes, not a single line break.
    EXPECT_EQ(glim::EncodeTextList({}, TTextEncoding::Plain), "");
    EXPECT_EQ(glim::EncodeTextList(lines, TTextEncoding::Utf8Bom), "\xEF\xBB\xBF" "abc123\r\nzz9yy8\r\n");
    EXPECT_EQ(glim::EncodeTextList(lines, TTextEncoding::Utf16LE),
              QByteArray("\xFF\xFE", 2) + Utf16LE("abc123\r\nzz9yy8\r\n"));
    EXPECT_EQ(glim::EncodeTextList(lines, TTextEncoding::Utf16BE),
              QByteArray("\xFE\xFF", 2) + Utf16BE("abc123\r\nzz9yy8\r\n"));
    for (TTextEncoding encoding :
         {TTextEncoding::Plain, TTextEncoding::Utf8Bom, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        // The euro sign, U+20AC, has two different nonzero bytes in UTF-16, so a wrong byte order
        // would change it. For Plain, only the return of the same text is checked here, not which
        // bytes carry it.
        const QStringList unusual = {QString::fromUtf8("éà€"), "x"};
        const glim::TTextList back = glim::DecodeTextList(glim::EncodeTextList(unusual, encoding));
        EXPECT_EQ(back.Lines, unusual);
        EXPECT_EQ(back.Encoding, encoding);
    }
}

// GoogleTest makes a new fixture for each test, so each starts with an empty folder of its own,
// which QTemporaryDir removes afterwards.
class ListFiles : public ::testing::Test {
protected:
    QString Path(const QString &name) const { return dir.filePath(name); }
    // Returns a placeholder when the file cannot be opened, so that a missing file is not mistaken
    // for an empty one; the marker test depends on this.
    QByteArray Bytes(const QString &name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir dir;
};

TEST_F(ListFiles, WriteReplacesTheFileAndLeavesNoTemporaryFile)
{
    glim::WriteTextList(Path("history.dat"), {"aaaaaa", "bbbbbb", "cccccc"}, TTextEncoding::Plain);
    // The second list is shorter, so remains of the first would show up as extra lines.
    glim::WriteTextList(Path("history.dat"), {"dddddd"}, TTextEncoding::Plain);
    EXPECT_EQ(Bytes("history.dat"), "dddddd\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"history.dat"});
    EXPECT_EQ(glim::ReadTextList(Path("history.dat")).Lines, QStringList{"dddddd"});
}

TEST_F(ListFiles, FailedWriteRaisesAndKeepsTheOldFile)
{
    glim::WriteTextList(Path("favlist.dat"), {"aaaaaa"}, TTextEncoding::Plain);
    // Without write permission on the folder no file can be created or renamed in it, while
    // favlist.dat itself stays writable. Overwriting the list in place would therefore succeed and
    // fail the checks below.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(dir.path()).isWritable(); // root ignores permissions
    if (!writable) {
        EXPECT_THROW(glim::WriteTextList(Path("favlist.dat"), {"bbbbbb"}, TTextEncoding::Plain), plat::EInOutError);
        EXPECT_EQ(Bytes("favlist.dat"), "aaaaaa\r\n");
    }
    // Write permission has to come back before the next folder can be made and the temporary
    // folder removed.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(Path("blocked.dat")); // a folder in the way fails for everyone
    EXPECT_THROW(glim::WriteTextList(Path("blocked.dat"), {"x"}, TTextEncoding::Plain), plat::EInOutError);
    EXPECT_THROW(glim::ReadTextList(Path("blocked.dat")), plat::EInOutError);
}

TEST_F(ListFiles, MarkersAreEmptyFilesWrittenAndDeleted)
{
    const QString marker = Path("dark.dat");
    glim::WriteMarker(marker, true);
    // Setting a marker that is already there must not raise.
    glim::WriteMarker(marker, true);
    EXPECT_TRUE(glim::MarkerExists(marker));
    EXPECT_EQ(Bytes("dark.dat"), "");
    glim::WriteMarker(marker, false);
    EXPECT_FALSE(glim::MarkerExists(marker));
    glim::WriteMarker(marker, false); // absent stays absent
    EXPECT_FALSE(glim::MarkerExists(marker));
    // A folder of a marker's name is no marker: off leaves it alone, on cannot write.
    QDir().mkpath(Path("stuck.dat/inside"));
    EXPECT_FALSE(glim::MarkerExists(Path("stuck.dat")));
    EXPECT_NO_THROW(glim::WriteMarker(Path("stuck.dat"), false));
    // Switching the marker off must not have removed the folder or put a file in its place.
    EXPECT_TRUE(QFileInfo(Path("stuck.dat")).isDir());
    EXPECT_THROW(glim::WriteMarker(Path("stuck.dat"), true), plat::EInOutError);
}

} // namespace
