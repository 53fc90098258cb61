// The environments: a window asks only the one it was given, and a process
// environment a test puts in force ends with the test's scope.
#include <QDir>
#include <QFile>

#include "platform/Environment.h"
#include "platform/Exceptions.h"
#include "platform/SystemInfo.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// Inside a scope its pieces answer, and the scope around it answers for the rest;
// at its end, however it ends, the one before answers again, and after the last
// one the desktop's.
TEST(ScopedEnvironment, AnOverrideEndsWithItsScopeAndTheOneBeforeAnswersAgain)
{
    QStringList outer, inner;
    {
        const testsvc::TScopedEnvironment outerScope([&](plat::TEnvironment &process) {
            process.ReportError = [&](const QString &message) { outer << message; };
            process.Version = [] { return plat::OSVersion{5, 1}; };
        });
        try {
            const testsvc::TScopedEnvironment innerScope([&](plat::TEnvironment &process) {
                process.ReportError = [&](const QString &message) { inner << message; };
            });
            plat::ReportError(QStringLiteral("inside"));
            EXPECT_EQ(plat::GetOSVersion().Major, 5) << "a piece the inner scope keeps is the outer one's";
            throw plat::Exception(QStringLiteral("the scope ends by an exception"));
        } catch (const plat::Exception &) {
        }
        plat::ReportError(QStringLiteral("after the inner scope"));
        EXPECT_FALSE(plat::Guard([] { throw plat::Exception(QStringLiteral("from a handler")); }));
    }
    EXPECT_EQ(inner, QStringList{"inside"});
    EXPECT_EQ(outer, (QStringList{"after the inner scope", "from a handler"}));
    EXPECT_EQ(plat::GetOSVersion().Major, 10) << "the desktop's answer is back";
    EXPECT_EQ(plat::GetOSVersion().Minor, 0);
}

// What the window's code reaches for it records; each window its own.
struct TSeen {
    QStringList reports, copied;
    QList<QUrl> opened;

    glim::TWindowEnvironment Environment(const QString &code)
    {
        glim::TWindowEnvironment environment;
        environment.ReportError = [this](const QString &message) { reports << message; };
        environment.CopyText = [this](const QString &text) { copied << text; };
        environment.OpenUrl = [this](const QUrl &address) { opened << address; };
        environment.AskSaveFileName = [](QWidget *, const QString &) {
            ADD_FAILURE() << "no save dialog is asked for";
            return QString();
        };
        environment.DrawCode = [code] { return code; };
        return environment;
    }
};

// Two windows at once: what one of them reports, copies, opens and draws reaches
// its own environment only (nor the process's), and a window keeps the environment
// it was given when the one it was made from changes afterwards.
TEST_F(ViewerTest, TwoWindowsEachUseOnlyTheEnvironmentTheyWereGiven)
{
    service->RoutePicture("img/shot.png", testsvc::PngBytes(4, 4));
    ServeEveryPage("img/shot.png");
    const glim::TViewerSettings settings{service->BaseUrl(), service->CaFile()};
    TSeen seenFirst, seenSecond;

    // A list that cannot be read at the first window's start (every read fails).
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(QFile::link("/proc/self/mem", Folder() + "history.dat"));
    glim::TWindowEnvironment given = seenFirst.Environment("aaaaaa");
    TForm1 first(settings, given);
    given.OpenUrl = [](const QUrl &) { ADD_FAILURE() << "the window asked the environment it was made from"; };
    ASSERT_TRUE(QFile::remove(Folder() + "history.dat"));
    TForm1 second(settings, seenSecond.Environment("bbbbbb"));
    ASSERT_EQ(seenFirst.reports.size(), 1);
    EXPECT_TRUE(seenFirst.reports[0].contains("history.dat")) << seenFirst.reports[0].toStdString();
    EXPECT_TRUE(seenSecond.reports.isEmpty());

    EXPECT_EQ(first.RandomID(), "aaaaaa");
    EXPECT_EQ(second.RandomID(), "bbbbbb");

    currentid = "abc123";
    ASSERT_TRUE(Handle([&] { first.BtCopyClick(); }));
    ASSERT_TRUE(ActOn(first, [&] { return first.BtWebClick(); }));
    EXPECT_EQ(seenFirst.copied, QStringList{service->BaseUrl() + "abc123"});
    EXPECT_EQ(seenFirst.opened, QList<QUrl>{QUrl(PictureUrl("img/shot.png"))});
    EXPECT_TRUE(seenSecond.copied.isEmpty());
    EXPECT_TRUE(seenSecond.opened.isEmpty());
    ASSERT_TRUE(Handle([&] { second.BtCopyClick(); }));
    EXPECT_EQ(seenSecond.copied, QStringList{service->BaseUrl() + "abc123"});
    EXPECT_EQ(seenFirst.copied.size(), 1);

    // A failure inside the window's own handler (its close cannot write a list) is
    // reported to that window.
    ASSERT_TRUE(QDir().mkpath(Folder() + "favlist.dat/inside"));
    EXPECT_FALSE(first.close());
    ASSERT_EQ(seenFirst.reports.size(), 2);
    EXPECT_TRUE(seenFirst.reports[1].contains("favlist.dat")) << seenFirst.reports[1].toStdString();
    EXPECT_TRUE(seenSecond.reports.isEmpty());
    EXPECT_TRUE(opened.isEmpty() && copied.isEmpty() && reports.isEmpty()) << "nothing reached the test's own";
    ASSERT_TRUE(QDir(Folder() + "favlist.dat").removeRecursively());
}

} // namespace
