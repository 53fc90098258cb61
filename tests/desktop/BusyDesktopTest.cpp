// The window while Generate's page is fetched, reached the ways a desktop reaches
// it (tests/desktop/DesktopFixture.h): a click generated in the X server and a
// screen reader's Press over AT-SPI do nothing and are not replayed later; a window
// manager's close ends the fetch at once and writes the lists; and SIGTERM with a
// data folder that refuses the lists shows the error box, which Return dismisses,
// and the program ends.
//
// Runs under xvfb-run and dbus-run-session (the accessibility bus is started on
// demand from the session bus). The SIGTERM case runs the window in a process of
// its own: this program again, with --child-window <service> <CA file>.
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStyleHints>
#include <QRegularExpression>
#include <QTimer>

#include <X11/keysym.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "app/GlimUI.h"
#include "app/Startup.h"
#include "app/about/About_u.h"
#include "platform/FontAnswers.h"
#include "platform/Fonts.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/desktop/ScreenReader.h"
#include "tests/desktop/X11Input.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestTiming.h"
#include "viewer/SignalCloser.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

const char kChildWindow[] = "--child-window";
const char kReportLine[] = "report: ";

// ---- the window in a process of its own -------------------------------------------

// The desktop's environment, whose error box also prints its message for the test.
glim::TWindowEnvironment ReportingEnvironment()
{
    glim::TWindowEnvironment environment;
    environment.ReportError = [box = environment.ReportError](const QString &message) {
        std::printf("%s%s\n", kReportLine, qPrintable(QString(message).replace('\n', ' ')));
        std::fflush(stdout);
        box(message);
    };
    return environment;
}

// The program as its entry (app/main.cpp) starts it, on the service given on the
// command line, with Generate pressed once the window is shown.
int RunChildWindow(int argc, char **argv)
{
    SetIdentity();
    plat::BeginFontSetUp();
    QApplication app(argc, argv);
    plat::TFontAnswers fontAnswers;
    PrepareApplication(fontAnswers);
    TForm1 window({QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])}, ReportingEnvironment());
    Form1 = &window;
    std::unique_ptr<TAboutF> about;
    glim::TSignalCloser signalCloser(&window);
    ShowMainWindow(window, about);
    QTimer::singleShot(0, &window, [&window] { window.Act([&window] { return window.GenerateNew(); }); });
    const int result = QApplication::exec();
    AboutF = nullptr;
    Form1 = nullptr;
    return result;
}

// ---- helpers of the tests -----------------------------------------------------------

// Counts the mouse button releases the application hands to a widget (or a part of
// it). Installed after the busy state's filter, it sees them before that drops them.
class TReleasesSeen : public QObject {
public:
    explicit TReleasesSeen(const QWidget *widget) : widget_(widget) { qApp->installEventFilter(this); }
    ~TReleasesSeen() override { qApp->removeEventFilter(this); }
    TReleasesSeen(const TReleasesSeen &) = delete;
    TReleasesSeen &operator=(const TReleasesSeen &) = delete;

    int Count() const { return count_; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && receiver->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(receiver);
            count_ += widget == widget_ || widget_->isAncestorOf(widget);
        }
        return false;
    }

private:
    const QWidget *widget_;
    int count_ = 0;
};

// Makes a folder refuse new files, for its owner too: as root, whom permissions do
// not stop, a small disk of its own is mounted over it and turned read-only;
// otherwise the folder loses its write permission.
class TReadOnlyFolder {
public:
    TReadOnlyFolder() = default;
    TReadOnlyFolder(const TReadOnlyFolder &) = delete;
    TReadOnlyFolder &operator=(const TReadOnlyFolder &) = delete;
    ~TReadOnlyFolder()
    {
        if (!asRoot_ && !folder_.isEmpty())
            QFile::setPermissions(folder_, kWritable);
    }

    // Before the folder is used; empty when ready, else why not.
    QString Prepare(const QString &folder)
    {
        folder_ = folder;
        if (asRoot_)
            return disk_.Mount(folder);
        return QDir().mkpath(folder) ? QString() : "cannot create " + folder;
    }

    bool MakeReadOnly() const
    {
        return asRoot_ ? disk_.MakeReadOnly() : QFile::setPermissions(folder_, kWritable & ~QFile::WriteOwner);
    }

private:
    static constexpr QFile::Permissions kWritable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const bool asRoot_ = ::geteuid() == 0;
    QString folder_;
    TSmallDisk disk_;
};

// Each code drawn has a page naming its own picture, of a size of its own.
struct TCodePicture {
    QString Code;
    QSize Size;
};
const TCodePicture kCodes[] = {{"aaa111", {21, 13}}, {"bbb222", {31, 17}}, {"ccc333", {9, 27}}};

class BusyOnTheDesktop : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        for (const TCodePicture &c : kCodes)
            service->RoutePicture("img/" + c.Code + ".png", testsvc::PngBytes(c.Size.width(), c.Size.height()));
        drawCode = [this] { return kCodes[std::min<size_t>(codesDrawn++, std::size(kCodes) - 1)].Code; };
        ServeHoldingTheFirstPage();
    }

    void TearDown() override
    {
        *gate = true; // a page still held answers, so the service's thread is free
        DesktopTest::TearDown();
    }

    // Every page names its code's picture; the first one asked for waits for the gate.
    // The service's thread keeps what it reads alive after the test.
    void ServeHoldingTheFirstPage()
    {
        service->SetPageFallback([base = service->BaseUrl(), pages = pagesAsked, gate = gate](const QString &code) {
            testsvc::Reply page(200, testsvc::PageFor(base + "img/" + code + ".png"));
            return ++*pages == 1 ? page.WaitUntil([gate] { return gate->load(); }) : page;
        });
    }

    // Starts Generate as its button does and waits until its page has been asked for.
    void StartGenerateAndWaitForItsPage(TForm1 &w)
    {
        ASSERT_TRUE(w.Act([&w] { return w.GenerateNew(); }));
        ASSERT_TRUE(QTest::qWaitFor([this] { return *pagesAsked >= 1; }, kWindowManagerWaitMs))
            << "Generate asks for its page";
        ASSERT_TRUE(w.BusyState().Busy());
        ASSERT_TRUE(w.BtGen->isEnabled()) << "Generate itself takes presses while its page is fetched";
    }

    // A left click generated in the X server at the middle of button; returns once the
    // application has handed the click to the button (or dropped it there).
    void ClickThroughTheServer(QWidget *button)
    {
        const TReleasesSeen seen(button);
        const std::optional<QPoint> at =
            x11test::ScreenPosition(form->winId(), button->mapTo(form.get(), button->rect().center()));
        ASSERT_TRUE(at) << "the window is on the screen";
        ASSERT_TRUE(x11test::ClickAt(*at)) << "the X server takes XTEST input";
        ASSERT_TRUE(QTest::qWaitFor([&seen] { return seen.Count() > 0; }, kWindowManagerWaitMs))
            << "the click reached " << button->objectName().toStdString();
    }

    // A screen reader's Press on the button, found by its accessible name in this
    // application's tree in the registry; returns once the application answered.
    void PressAsAScreenReader(QWidget *button)
    {
        ASSERT_NO_FATAL_FAILURE(ConnectScreenReader());
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        const std::optional<atspitest::TAccessible> found = Registered(name);
        ASSERT_TRUE(found) << "one button named " << name.toStdString();
        const bool pressed = atspitest::OffTheGuiThread<bool>([&] { return reader->Perform(*found, "Press"); });
        ASSERT_TRUE(pressed) << name.toStdString() << " offers Press and answered it";
    }

    void ConnectScreenReader()
    {
        if (!reader)
            reader = atspitest::OffTheGuiThread<std::shared_ptr<atspitest::TScreenReader>>(
                [] { return std::make_shared<atspitest::TScreenReader>(); });
        ASSERT_TRUE(reader->Error().isEmpty()) << reader->Error().toStdString();
    }

    // The one object of this application with this name, once the application is
    // in the registry (it registers when it starts, asynchronously).
    std::optional<atspitest::TAccessible> Registered(const QString &name)
    {
        using TFound = std::optional<atspitest::TAccessible>;
        TFound application;
        const auto registered = [&] {
            application = atspitest::OffTheGuiThread<TFound>([this] { return reader->OwnApplication(); });
            return application.has_value();
        };
        if (!QTest::qWaitFor(registered, kWindowManagerWaitMs))
            return std::nullopt;
        const auto named = atspitest::OffTheGuiThread<QList<atspitest::TAccessible>>(
            [&] { return reader->Named(*application, name, QStringLiteral("push button")); });
        return named.size() == 1 ? TFound(named.first()) : std::nullopt;
    }

    // Starts this program's window in a process of its own, its data folder here's.
    void StartChildWindow(QProcess &child) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", data.path());
        for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            QDir().mkpath(data.path() + "/" + name);
            environment.insert(name, data.path() + "/" + name);
        }
        environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {kChildWindow, service->BaseUrl(), service->CaFile()});
    }

    // The reports the child's error box showed.
    static QStringList Reports(QProcess &child)
    {
        QStringList reports;
        for (const QString &line : QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n'))
            if (line.startsWith(kReportLine))
                reports.append(line.mid(int(std::strlen(kReportLine))));
        return reports;
    }

    std::shared_ptr<std::atomic<int>> pagesAsked = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> gate = std::make_shared<std::atomic<bool>>(false);
    size_t codesDrawn = 0;
    std::shared_ptr<atspitest::TScreenReader> reader;
};

TEST_F(BusyOnTheDesktop, InputDuringGeneratesPageFetchDoesNothingAndIsNotReplayed)
{
    const struct {
        const char *name;
        std::function<void(QWidget *button)> press;
    } ways[] = {
        {"a click through the X server", [this](QWidget *button) { ClickThroughTheServer(button); }},
        {"a screen reader's Press over AT-SPI", [this](QWidget *button) { PressAsAScreenReader(button); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        *pagesAsked = 0;
        *gate = false;
        codesDrawn = 0;
        TForm1 &w = Open();
        ASSERT_TRUE(ShowFramed(w));
        ASSERT_NO_FATAL_FAILURE(StartGenerateAndWaitForItsPage(w));

        ASSERT_NO_FATAL_FAILURE(way.press(w.BtHistory));
        ASSERT_NO_FATAL_FAILURE(way.press(w.BtGen));
        EXPECT_TRUE(w.Hist->isHidden()) << "History did nothing";
        EXPECT_EQ(codesDrawn, 1u) << "no second Generate started";
        EXPECT_TRUE(w.BusyState().Busy()) << "the page is still being fetched";

        *gate = true;
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(History(), QStringList{kCodes[0].Code});
        EXPECT_EQ(currentid, kCodes[0].Code);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->size(), kCodes[0].Size) << "the picture of that code is on show";
        EXPECT_TRUE(w.Hist->isHidden()) << "the presses were not replayed";

        // The same input acts once the window is idle; a press replayed meanwhile
        // would have opened the panel already, and this one would close it. (The
        // last press was Generate's, away from History: this one is no second half
        // of a double click, which clicks no button.)
        ASSERT_NO_FATAL_FAILURE(way.press(w.BtHistory));
        EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.Hist->isHidden(); }, kWindowManagerWaitMs));
        EXPECT_EQ(History(), QStringList{kCodes[0].Code});
        EXPECT_EQ(*pagesAsked, 1) << "one page was fetched";
        EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
        form.reset();
    }
}

// The window system counts a press for its double-click detection also when the busy
// window dropped it: the first click after the busy step, on the same button, must
// still be a click and not the second half of a double click (which clicks nothing).
TEST_F(BusyOnTheDesktop, AClickDroppedWhileBusyMakesNoDoubleClickOfTheNextOne)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(60000); // however slow the machine
    TForm1 &w = Open();
    ASSERT_TRUE(ShowFramed(w));
    ASSERT_NO_FATAL_FAILURE(StartGenerateAndWaitForItsPage(w));
    ASSERT_NO_FATAL_FAILURE(ClickThroughTheServer(w.BtHistory));
    EXPECT_TRUE(w.Hist->isHidden()) << "dropped while busy";
    *gate = true;
    ASSERT_TRUE(WaitIdle());
    ASSERT_NO_FATAL_FAILURE(ClickThroughTheServer(w.BtHistory));
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.Hist->isHidden(); }, kWindowManagerWaitMs));
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
    form.reset();
}

TEST_F(BusyOnTheDesktop, AWindowManagersCloseDuringAPageFetchThatNeverAnswersClosesAtOnceWithTheListsWritten)
{
    const testsvc::SilentServer silent;
    const struct {
        const char *name;
        QString serviceUrl;
    } cases[] = {
        {"the service takes the connection and never says a word", silent.BaseUrl()},
        {"the service holds the page", service->BaseUrl()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        *pagesAsked = 0;
        WriteFile("history.dat", "abc123\r\n");
        WriteFile("favlist.dat", "fav001\r\n");
        TForm1 &w = Open({c.serviceUrl, service->CaFile()});
        ASSERT_TRUE(ShowFramed(w));
        w.itemhistory->addItem("new001");
        w.favlist->addItem("fav002");
        ASSERT_TRUE(w.Act([&w] { return w.GenerateNew(); }));
        if (c.serviceUrl == service->BaseUrl()) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return *pagesAsked >= 1; }, kWindowManagerWaitMs));
        }

        const WId window = w.winId();
        QElapsedTimer closing;
        closing.start();
        ASSERT_TRUE(x11test::RequestClose(window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible() && !x11test::Viewable(window); }, 30000))
            << "the window closes";
        EXPECT_LE(closing.elapsed(), testsvc::WallClockBound(1000)) << "the fetch did not hold up the close";
        EXPECT_FALSE(w.BusyState().Busy());
        EXPECT_FALSE(w.BusyState().LastActionCompleted()) << "Generate was cancelled";
        EXPECT_EQ(FileBytes("history.dat"), "abc123\r\nnew001\r\n") << "without a code of the cancelled Generate";
        EXPECT_EQ(FileBytes("favlist.dat"), "fav001\r\nfav002\r\n");
        EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
        form.reset();
    }
}

TEST_F(BusyOnTheDesktop, SigtermDuringAPageFetchWithAReadOnlyDataFolderShowsTheErrorBoxThenTheProgramEnds)
{
    TReadOnlyFolder folder;
    const QString why = folder.Prepare(Folder());
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    QProcess child;
    StartChildWindow(child);
    ASSERT_TRUE(child.waitForStarted(kWindowManagerWaitMs)) << child.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return *pagesAsked >= 1; }, kWindowManagerStartMs))
        << "the program's Generate asks for its page";
    ASSERT_TRUE(folder.MakeReadOnly());

    QElapsedTimer timer;
    timer.start();
    ASSERT_EQ(::kill(pid_t(child.processId()), SIGTERM), 0);
    QList<unsigned long> boxes;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !(boxes = x11test::ManagedWindows(child.processId(), "_NET_WM_WINDOW_TYPE_DIALOG")).isEmpty(); },
        kFirstExposeMs))
        << "the error box opens";
    EXPECT_LE(timer.elapsed(), testsvc::WallClockBound(5000)) << "the fetch did not hold up the close";
    ASSERT_EQ(boxes.size(), 1);
    ASSERT_EQ(child.state(), QProcess::Running) << "the program waits for the box";

    ASSERT_TRUE(x11test::RequestActivation(boxes[0]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11test::FocusedWindow() == boxes[0]; }, kWindowManagerWaitMs))
        << "the box has the keyboard";
    timer.restart();
    ASSERT_TRUE(x11test::PressKey(XK_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, kFirstExposeMs))
        << "the program ends";
    EXPECT_LE(timer.elapsed(), testsvc::WallClockBound(5000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "it ended by itself, not by the signal";
    const QStringList reports = Reports(child);
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].contains(QRegularExpression("Read-only file system|is not writable|Permission denied")))
        << reports[0].toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildWindow) == 0)
        return RunChildWindow(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // Qt's bridge joins the accessibility bus without a screen reader announced.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
