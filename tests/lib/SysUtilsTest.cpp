/*
 * Checks the helpers for application data paths, the version number, form centring, idle time and
 * list lookup. The folder tests share a fixture that points the environment into a fresh temporary
 * folder before each test and puts it back afterwards, so expected paths can be spelled out
 * exactly and folders really created. The other tests mostly walk tables of inputs and results,
 * and the idle test replaces both tick sources, so it does not depend on real time.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "lib/Lumo.CPSharedLib.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/Environment.h"
#include "platform/Exceptions.h"

using namespace lumo;

namespace {

// Points HOME and the three XDG homes into a temporary folder and restores them.
class DataFolders : public ::testing::Test {
protected:
    // The order matters: entry i here belongs to entry i of saved_. A variable that a test changes
    // has to be listed, or the change leaks into later tests.
    static constexpr const char *kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};

    void SetUp() override
    {
        // Comes first on purpose: if it fails, saved_ stays empty, and TearDown, which still runs,
        // leaves the environment alone.
        ASSERT_TRUE(dir_.isValid());
        // nullopt marks a variable that was not set, so that TearDown removes it again instead of
        // leaving it set to an empty text.
        for (const char *name : kVariables)
            saved_.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_DATA_HOME", Root("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", Root("config").toUtf8());
        qputenv("XDG_STATE_HOME", Root("state").toUtf8());
    }
    void TearDown() override
    {
        // Bounded by saved_, not by kVariables, because SetUp may have stopped before saving
        // anything.
        for (int i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                qputenv(kVariables[i], *saved_[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    QString Root(const char *name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // Removed with the fixture object, thus after TearDown has pointed the environment away from
    // it.
    QTemporaryDir dir_;
    QList<std::optional<QByteArray>> saved_;
};

TEST_F(DataFolders, EachFolderTypeWithAndWithoutTheMakerFolder)
{
    struct Case {
        CAddDataType type;
        const char *root;
    };
    const Case cases[] = {{adtLocal, "data"}, {adtRoaming, "config"}, {adtLocalLow, "state"}};
    for (const Case &c : cases)
        for (const bool maker : {true, false}) {
            // For adtLocal with the maker folder this is <temp>/data/LumoraSoftware/GlimmoraUI/.
            // The closing slash is part of the result.
            const QString expected = Root(c.root) + (maker ? QStringLiteral("/LumoraSoftware/") : QStringLiteral("/")) +
                                     QStringLiteral("GlimmoraUI/");
            // The call without create has to come first, since the later one makes the folder.
            // Each pass has a path of its own, so none finds a folder left by another.
            EXPECT_EQ(GetPathInAppData(QStringLiteral("GlimmoraUI"), maker, false, c.type), expected);
            EXPECT_FALSE(QFileInfo::exists(expected)) << "create false touches nothing";
            EXPECT_EQ(GetPathInAppData(QStringLiteral("GlimmoraUI"), maker, true, c.type), expected);
            EXPECT_TRUE(QFileInfo(expected).isDir()) << expected.toStdString();
        }
}

TEST_F(DataFolders, ExistingFolderIsKeptAndDefaultsFollowHome)
{
    const QString path = GetPathInAppData(QStringLiteral("App"), true, true, adtLocal);
    // The path already ends in a separator, so the file name is simply appended. The file would
    // vanish if the second call emptied or remade the folder.
    QFile marker(path + QStringLiteral("dark.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_EQ(GetPathInAppData(QStringLiteral("App"), true, true, adtLocal), path);
    EXPECT_TRUE(marker.exists());

    // With the variable gone the path is built from HOME, which still points into the temporary
    // folder. TearDown sets the variable again.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetPathInAppData(QStringLiteral("App"), true, false, adtLocal),
              dir_.path() + QStringLiteral("/.local/share/LumoraSoftware/App/"));
}

TEST_F(DataFolders, EmptyNameGivesADoubledSeparator)
{
    // The empty name still gets its closing separator, right after the one that ends the maker
    // folder.
    EXPECT_EQ(GetPathInAppData(QString(), true, true, adtLocal), Root("data") + QStringLiteral("/LumoraSoftware//"));
    EXPECT_TRUE(QFileInfo(Root("data") + QStringLiteral("/LumoraSoftware")).isDir());
    EXPECT_EQ(GetPathInAppData(QString(), false, false, adtRoaming), Root("config") + QStringLiteral("//"));
}

TEST_F(DataFolders, ImpossibleFolderRaisesAClearError)
{
    QFile blocker(Root("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Neither root can be created, whatever rights the test runs with: the first lies below a
    // regular file, the second in /proc, where the kernel lets nobody make folders.
    const QByteArray roots[] = {(Root("file") + QStringLiteral("/below")).toUtf8(), QByteArray("/proc/glimmora-none")};
    for (const QByteArray &root : roots) {
        qputenv("XDG_DATA_HOME", root);
        try {
            GetPathInAppData(QStringLiteral("App"), true, true, adtLocal);
            // Reached only when the call returned normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "no error for " << root.constData();
        } catch (const plat::EInOutError &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(root))) << e.Message().toStdString();
        }
        EXPECT_EQ(GetPathInAppData(QStringLiteral("App"), true, false, adtLocal),
                  QString::fromUtf8(root) + QStringLiteral("/LumoraSoftware/App/"))
            << "without create the path is only put together";
    }
}

TEST(SysUtils, VersionIsTen)
{
    EXPECT_FLOAT_EQ(GetWinVersion(), 10.0f);
}

TEST(SysUtils, CenterFormInFormTruncatesHalvesAndShowsOnRequest)
{
    struct Case {
        QSize primary, form;
        QPoint offset; // from the primary window's top-left
        bool open;
    };
    // Offsets are half the size difference, cut toward zero: (801 - 300) / 2 = 250.5 gives 250,
    // and (400 - 1001) / 2 = -300.5 gives -300, where rounding down would give -301.
    const Case cases[] = {
        {{801, 401}, {300, 100}, {250, 150}, false},
        {{801, 401}, {300, 100}, {250, 150}, true},
        {{400, 300}, {1001, 600}, {-300, -150}, false}, // larger: left and top before the primary's
    };
    for (const Case &c : cases) {
        QWidget primary, form;
        primary.resize(c.primary);
        // Away from the origin, so that centring on the screen's corner instead of on the primary
        // window would show.
        primary.move(120, 80);
        form.resize(c.form);
        CenterFormInForm(&form, &primary, c.open);
        EXPECT_EQ(form.pos() - primary.pos(), c.offset);
        EXPECT_EQ(form.isVisible(), c.open);
        EXPECT_TRUE(form.testAttribute(Qt::WA_Moved)) << "the program, not the window manager, places it";
    }
}

TEST(IdleClock, SecondsSinceInputIsWrapSafeAndTruncated)
{
    struct Case {
        uint32_t now, lastInput, seconds;
    };
    // The difference is taken modulo 2^32 and then divided by 1000 without rounding: 5999 - 5000 =
    // 999 gives 0, and 1000 - 0xFFFFFC18 wraps to 2000, which gives 2.
    const Case cases[] = {
        {5000, 5000, 0},        {5999, 5000, 0},  {6000, 5000, 1},
        {65000, 5000, 60},      {1000, 0xFFFFFC18u, 2}, // 1000 ms before the wrap to 1000 ms after it
        {0, 0xFFFFFFFFu, 0},    {0x7FFFFFFFu, 0, 2147483},
    };
    for (const Case &c : cases) {
        plat::TEnvironment clocks;
        clocks.TickCount = [&] { return c.now; };
        clocks.LastInputTick = [&] { return c.lastInput; };
        EXPECT_EQ(SecondsSinceInput(clocks), c.seconds) << c.now << " - " << c.lastInput;
    }
}

TEST(CPSharedLib, StrInArrayMatchesWholeTextsExactly)
{
    // The cases below rely on exactly these two entries.
    EXPECT_EQ(nothemes, QStringList({QStringLiteral("Windows"), QStringLiteral("Mountain_Mist")}));
    struct Case {
        const char *value;
        bool inNothemes;
    };
    // The misses differ from an entry by case, by a trailing space or by further text after it, so
    // neither a loose comparison nor a prefix match would pass.
    const Case cases[] = {{"Windows", true},  {"Mountain_Mist", true}, {"windows", false},
                          {"Windows ", false}, {"Windows10 Dark", false}, {"", false}};
    for (const Case &c : cases)
        EXPECT_EQ(StrInArray(QString::fromUtf8(c.value), nothemes), c.inNothemes) << c.value;
    // An empty list matches nothing, not even an empty text; that one is found only when the list
    // itself holds an empty entry.
    EXPECT_FALSE(StrInArray(QStringLiteral("Windows"), QStringList()));
    EXPECT_FALSE(StrInArray(QString(), QStringList()));
    EXPECT_TRUE(StrInArray(QString(), QStringList{QString()}));
}

} // namespace
