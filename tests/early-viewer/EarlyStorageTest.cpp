// The data folder shared with the current edition: the earlier window's start and
// close touch only "dark.dat", "history.dat" and "favlist.dat", and the lists one
// edition writes are read by the other and written back byte for byte.
#include <QDateTime>
#include <QFileInfo>

#include "app/GlimUI.h"
#include "tests/early-viewer/EarlyViewerFixture.h"

namespace {

class EarlyStorageTest : public EarlyViewerTest {
protected:
    void Close()
    {
        ASSERT_TRUE(form->close());
        form.reset();
    }

    QDateTime Modified(const QString &name) const { return QFileInfo(Folder() + name).lastModified(); }

    // Opens the current edition's window on the same data folder, as its program
    // starts it, lets change run on it and closes it.
    void RunCurrentEdition(const std::function<void(current::TForm1 &)> &change)
    {
        StartUnit();
        current::TForm1 window(glim::TViewerSettings{service->BaseUrl(), service->CaFile()}, environment);
        change(window);
        ASSERT_TRUE(window.close());
    }
};

TEST_F(EarlyStorageTest, StartAndCloseLeaveTheOtherMarkersUntouched)
{
    const QStringList others = {"gennewonerror.dat", "skipseen.dat", "multiview.dat"};
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "markers present" : "markers absent");
        QDir(Folder()).removeRecursively();
        WriteFile("dark.dat", "");
        if (present)
            for (const QString &name : others) {
                WriteFile(name, name.toUtf8() + " by the current edition\r\n");
                QFile file(Folder() + name);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
            }
        early::TForm1 &w = Open();
        EXPECT_TRUE(glim::dark) << "the dark marker is read";
        w.BtThemeClick(); // and written: the light look deletes it
        Close();
        EXPECT_FALSE(QFileInfo::exists(Folder() + "dark.dat"));
        for (const QString &name : others) {
            SCOPED_TRACE(name.toStdString());
            if (!present) {
                EXPECT_FALSE(QFileInfo::exists(Folder() + name));
                continue;
            }
            EXPECT_EQ(FileBytes(name), name.toUtf8() + " by the current edition\r\n");
            EXPECT_EQ(Modified(name), old);
        }
        EXPECT_EQ(FileBytes("history.dat"), "");
        EXPECT_EQ(FileBytes("favlist.dat"), "");
    }
}

TEST_F(EarlyStorageTest, ListsWrittenByOneEditionAreReadByTheOtherByteForByte)
{
    const struct {
        const char *name;
        QByteArray history, favorites;
    } seeds[] = {
        {"no mark", "aaa111\r\nbbb222\r\n", "ccc333\r\n"},
        {"UTF-8 mark", "\xEF\xBB\xBF" "aaa111\nbbb222", "\xEF\xBB\xBF" "ccc333\r\n"},
        {"UTF-16 LE mark", QByteArray("\xFF\xFE" "a\0a\0a\0" "1\0" "1\0" "1\0\r\0\n\0", 18), QByteArray("\xFF\xFE", 2)},
    };
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.name);
        QDir(Folder()).removeRecursively();
        WriteFile("history.dat", seed.history);
        WriteFile("favlist.dat", seed.favorites);

        // The current edition adds an entry to each list; the earlier one reads them
        // and, closing unchanged, writes the same bytes.
        QStringList currentHistory, currentFavorites;
        RunCurrentEdition([&](current::TForm1 &window) {
            window.itemhistory->addItem("ddd444");
            window.favlist->addItem("eee555");
            currentHistory = glim::ListEntries(window.itemhistory);
            currentFavorites = glim::ListEntries(window.favlist);
        });
        const QByteArray historyByCurrent = FileBytes("history.dat");
        const QByteArray favoritesByCurrent = FileBytes("favlist.dat");
        early::TForm1 &w = Open();
        EXPECT_EQ(History(), currentHistory);
        EXPECT_EQ(glim::ListEntries(w.favlist), currentFavorites);
        Close();
        EXPECT_EQ(FileBytes("history.dat"), historyByCurrent);
        EXPECT_EQ(FileBytes("favlist.dat"), favoritesByCurrent);

        // And the other way round.
        early::TForm1 &again = Open();
        again.itemhistory->addItem("fff666");
        delete again.favlist->takeItem(0);
        const QStringList earlyHistory = History();
        const QStringList earlyFavorites = glim::ListEntries(again.favlist);
        Close();
        const QByteArray historyByEarly = FileBytes("history.dat");
        const QByteArray favoritesByEarly = FileBytes("favlist.dat");
        RunCurrentEdition([&](current::TForm1 &window) {
            EXPECT_EQ(glim::ListEntries(window.itemhistory), earlyHistory);
            EXPECT_EQ(glim::ListEntries(window.favlist), earlyFavorites);
        });
        EXPECT_EQ(FileBytes("history.dat"), historyByEarly);
        EXPECT_EQ(FileBytes("favlist.dat"), favoritesByEarly);
    }
}

} // namespace
