// The viewer as a process, the figures of the README's table: start to the first
// painted frame of the main window beside a minimal Qt window (one label), the two
// started in pairs; the CPU an idle window uses beside a one-label window ticking
// every 10 ms, watched side by side; the peak resident memory after a
// 3840 x 2160 picture is shown; and a long run: resident memory, open descriptors
// and threads after a few hundred pictures, in single view and in the grid, against
// the same after the first ten, as growth per hundred pictures.
//
// The children are this program itself in a child mode, set up as the glimmora
// program sets itself up. Run under X for the real figures (xvfb-run -a
// viewer_process_bench); without a display the children draw offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/GlimUI.h"
#include "app/Startup.h"
#include "app/about/About_u.h"
#include "bench/viewer/BenchPictures.h"
#include "bench/viewer/MedianReporter.h"
#include "platform/Exceptions.h"
#include "platform/FontAnswers.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/LoaderProbe.h"
#include "tests/support/TestHttpsService.h"

using namespace current;

extern char **environ;

namespace {

int64_t MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ---- the children -------------------------------------------------------------

// Reports the moment the watched window's first frame has been painted.
class TFirstFrame : public QObject {
public:
    explicit TFirstFrame(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After this paint the frame is flushed to the screen in the same pass.
            QTimer::singleShot(0, [] {
                std::printf("frame %lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
                if (plat::TFontAnswers *known = plat::InstalledFontAnswers())
                    known->Save(); // what the program saves when it quits
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// A label and a timer that ticks every 10 ms doing nothing, as the window's Timer1.
int RunTickingLabel(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Glimmora"));
    label.show();
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start();
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

int RunLabel(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Glimmora"));
    const TFirstFrame watch(&label);
    label.show();
    return QApplication::exec();
}

// What glimmora's entry does up to its event loop.
int RunWindow(int argc, char **argv, const glim::TViewerSettings &settings, const std::function<void(TForm1 &)> &then)
{
    current::SetIdentity();
    plat::BeginFontSetUp();
    QApplication app(argc, argv);
    plat::TFontAnswers fontAnswers;
    current::PrepareApplication(fontAnswers);
    TForm1 window(settings);
    Form1 = &window;
    std::unique_ptr<TAboutF> about;
    current::ShowMainWindow(window, about);
    // Watched from here (before the first paint, which comes in the event loop), its
    // filter runs before the one of the work after the first frame: the frame is
    // reported before that work runs, as the screen shows it.
    std::optional<TFirstFrame> watch;
    if (!then)
        watch.emplace(&window);
    if (then)
        QTimer::singleShot(0, [&] { then(window); });
    const int result = QApplication::exec();
    AboutF = nullptr;
    Form1 = nullptr;
    return result;
}

long PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Shows one picture, then reports the peak resident memory.
void ShowPictureAndReport(TForm1 &window)
{
    window.Act([&window] { return window.GenerateNew(); });
    auto *poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, [&window, poll] {
        if (!window.BusyState().Settled() || !window.BtGen->isEnabled() || testsvc::TLoaderProbe::Busy(window))
            return;
        poll->stop();
        window.imgd->repaint(); // the picture on the screen
        std::printf("shown %d peak-kb %ld\n", window.ImgColect.Count() == 2 && window.InfoPn->isHidden() ? 1 : 0,
                    PeakResidentKb());
        std::fflush(stdout);
        std::_Exit(0);
    });
    poll->start(5);
}

// What the process holds: resident memory, open descriptors and threads.
struct TProcessFigures {
    int Pictures = 0; // shown when the figures were taken
    long RssKb = -1;
    long PeakKb = -1; // the most resident memory so far
    int Descriptors = -1;
    int Threads = -1;
};

TProcessFigures ProcessFigures()
{
    TProcessFigures figures;
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            figures.RssKb = line.mid(6).trimmed().split(' ').first().toLong();
        else if (line.startsWith("VmHWM:"))
            figures.PeakKb = line.mid(6).trimmed().split(' ').first().toLong();
        else if (line.startsWith("Threads:"))
            figures.Threads = line.mid(8).trimmed().toInt();
    }
    if (DIR *fds = ::opendir("/proc/self/fd")) {
        int entries = 0;
        while (const dirent *entry = ::readdir(fds))
            entries += entry->d_name[0] != '.';
        ::closedir(fds);
        figures.Descriptors = entries - 1; // the listing's own
    }
    return figures;
}

void PrintFigures(const char *when, int pictures)
{
    const TProcessFigures figures = ProcessFigures();
    std::printf("%s %d rss-kb %ld peak-kb %ld fds %d threads %d\n", when, pictures, figures.RssKb, figures.PeakKb,
                figures.Descriptors, figures.Threads);
    std::fflush(stdout);
}

// Pictures the grid shows per Generate.
constexpr int kGridCells = 6;
// The long run's first figures are taken once this many pictures were shown.
constexpr int kFirstPictures = 10;

// Generates pictures one after another, each once the one before has been shown
// (the grid's fill returns when its six are in), and reports the process figures
// after the first ten, after half of them and after all of them.
void ShowPicturesAndReport(TForm1 &window, bool grid, int pictures)
{
    window.MultiView->setChecked(grid);
    // A timer of the window: a grid fill holds it back until the fill is over.
    auto *step = new QTimer(&window);
    auto shown = std::make_shared<int>(0);
    auto reported = std::make_shared<int>(0);
    QObject::connect(step, &QTimer::timeout, [&window, grid, pictures, shown, reported] {
        if (!window.BusyState().Settled() || !window.BtGen->isEnabled() || testsvc::TLoaderProbe::Busy(window))
            return;
        const char *const stages[] = {"first", "middle"};
        const int marks[] = {kFirstPictures, pictures / 2};
        if (*reported < 2 && *shown >= marks[*reported]) {
            PrintFigures(stages[*reported], *shown);
            ++*reported;
        }
        if (*shown >= pictures) {
            PrintFigures("last", *shown);
            std::_Exit(0);
        }
        window.Act([&window] { return window.GenerateNew(); });
        *shown += grid ? kGridCells : 1;
    });
    step->start(1);
}

int RunChild(int argc, char **argv)
{
    const std::string mode = argv[1];
    if (mode == "--child-label")
        return RunLabel(argc, argv);
    if (mode == "--child-idle-label")
        return RunTickingLabel(argc, argv);
    if (argc < 4)
        return 2;
    const glim::TViewerSettings settings{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    if (mode == "--child-window")
        return RunWindow(argc, argv, settings, nullptr);
    if (mode == "--child-idle")
        return RunWindow(argc, argv, settings, [](TForm1 &) {
            std::printf("ready\n");
            std::fflush(stdout);
        });
    if (mode == "--child-picture")
        return RunWindow(argc, argv, settings, ShowPictureAndReport);
    if (mode == "--child-long-run" && argc >= 6) {
        const bool grid = std::strcmp(argv[4], "grid") == 0;
        const int pictures = std::atoi(argv[5]);
        return RunWindow(argc, argv, settings,
                         [grid, pictures](TForm1 &window) { ShowPicturesAndReport(window, grid, pictures); });
    }
    return 2;
}

// ---- the parent ---------------------------------------------------------------

std::string self;
testsvc::TestHttpsService *service = nullptr;

// A running child with its standard output.
class TChild {
public:
    explicit TChild(const std::vector<std::string> &arguments)
    {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::vector<char *> argv;
        argv.push_back(self.data());
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        out_ = ::fdopen(pipeEnds[0], "r");
    }
    ~TChild()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ != nullptr)
            std::fclose(out_);
    }
    TChild(const TChild &) = delete;
    TChild &operator=(const TChild &) = delete;

    pid_t Pid() const { return pid_; }
    // Lets the child finish on its own (it saves what it remembers before it ends).
    void WaitForExit()
    {
        if (pid_ > 0 && ::waitpid(pid_, nullptr, 0) == pid_)
            pid_ = -1;
    }
    // The next line the child printed; empty when it ended.
    std::string ReadLine()
    {
        char line[256];
        return out_ != nullptr && std::fgets(line, sizeof line, out_) != nullptr ? std::string(line) : std::string();
    }

private:
    pid_t pid_ = -1;
    FILE *out_ = nullptr;
};

std::vector<std::string> WindowArguments(const char *mode)
{
    return {mode, service->BaseUrl().toStdString(), service->CaFile().toStdString()};
}

// Seconds from the child's spawn to its first painted frame; unset when it painted none.
std::optional<double> TimedStart(const std::vector<std::string> &arguments)
{
    const int64_t start = MonotonicNs();
    TChild child(arguments);
    long long frame = 0;
    if (std::sscanf(child.ReadLine().c_str(), "frame %lld", &frame) != 1)
        return std::nullopt;
    child.WaitForExit(); // not killed while it saves its remembered fonts
    return double(frame - start) / 1e9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The window's start and the label's, back to back (taking turns at going first):
// this machine's speed drifts by more than the difference between the two over
// the seconds a run takes, and a pair started together sees the same machine.
// The window starts as usual, with the font answers an earlier start left.
void BM_StartToFirstFrame(benchmark::State &state)
{
    if (!TimedStart(WindowArguments("--child-window")))
        state.SkipWithError("the window painted no frame"); // leaves the answers, untimed
    std::vector<double> windows, labels, ratios;
    for (auto _ : state) {
        const bool windowFirst = ratios.size() % 2 == 0;
        std::optional<double> window, label;
        if (windowFirst)
            window = TimedStart(WindowArguments("--child-window"));
        label = TimedStart({"--child-label"});
        if (!windowFirst)
            window = TimedStart(WindowArguments("--child-window"));
        if (!window || !label) {
            state.SkipWithError("a child painted no frame");
            break;
        }
        windows.push_back(*window * 1000);
        labels.push_back(*label * 1000);
        ratios.push_back(*window / *label);
        state.SetIterationTime(*window);
    }
    if (ratios.empty())
        return;
    state.counters["window_ms"] = Median(windows);
    state.counters["label_ms"] = Median(labels);
    state.counters["ratio"] = Median(ratios);
}

// The CPU time all threads of a process have run, in nanoseconds, as the scheduler
// keeps it (exact, where /proc/<pid>/stat shows whole clock ticks).
long long RunNs(pid_t pid)
{
    long long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task) + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').first().toLongLong();
    }
    return total;
}

// The window and a one-label window ticking as often as the window's timer,
// watched side by side over the same minute: the machine's idle cost drifts by
// more than the difference between them from one minute to the next.
void BM_IdleCpu(benchmark::State &state)
{
    for (auto _ : state) {
        TChild window(WindowArguments("--child-idle")), label({"--child-idle-label"});
        if (window.ReadLine().rfind("ready", 0) != 0 || label.ReadLine().rfind("ready", 0) != 0) {
            state.SkipWithError("an idle child did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2)); // start-up work settles
        const int64_t start = MonotonicNs();
        const long long windowBefore = RunNs(window.Pid()), labelBefore = RunNs(label.Pid());
        std::this_thread::sleep_for(std::chrono::seconds(60));
        const double elapsed = double(MonotonicNs() - start);
        const double windowPercent = 100.0 * double(RunNs(window.Pid()) - windowBefore) / elapsed;
        const double labelPercent = 100.0 * double(RunNs(label.Pid()) - labelBefore) / elapsed;
        state.counters["window_percent"] = windowPercent;
        state.counters["label_percent"] = labelPercent;
        state.counters["ratio"] = windowPercent / labelPercent;
    }
}

void BM_PeakRssAfter4kPicture(benchmark::State &state)
{
    for (auto _ : state) {
        TChild child(WindowArguments("--child-picture"));
        int shown = 0;
        long peakKb = 0;
        if (std::sscanf(child.ReadLine().c_str(), "shown %d peak-kb %ld", &shown, &peakKb) != 2 || shown != 1) {
            state.SkipWithError("the picture was not shown");
            break;
        }
        state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
    }
}

// Pictures shown in a long run.
constexpr int kLongRunPictures = 300;
// Every page of a long run names a 1920 x 1080 screenshot.
QString longRunPage, usualPage;

std::optional<TProcessFigures> ReadFigures(TChild &child, const char *when)
{
    TProcessFigures figures;
    const std::string format = std::string(when) + " %d rss-kb %ld peak-kb %ld fds %d threads %d";
    if (std::sscanf(child.ReadLine().c_str(), format.c_str(), &figures.Pictures, &figures.RssKb, &figures.PeakKb,
                    &figures.Descriptors, &figures.Threads) != 5)
        return std::nullopt;
    return figures;
}

// The figures after the first ten pictures (twelve in the grid) and after
// kLongRunPictures, as growth per hundred pictures between the two; and the
// memory's growth over the second half alone.
void BM_LongRun(benchmark::State &state, const char *view)
{
    const QString address = longRunPage;
    service->SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });
    for (auto _ : state) {
        std::vector<std::string> arguments = WindowArguments("--child-long-run");
        arguments.push_back(view);
        arguments.push_back(std::to_string(kLongRunPictures));
        TChild child(arguments);
        const std::optional<TProcessFigures> first = ReadFigures(child, "first");
        const std::optional<TProcessFigures> middle = first ? ReadFigures(child, "middle") : std::nullopt;
        const std::optional<TProcessFigures> last = middle ? ReadFigures(child, "last") : std::nullopt;
        if (!last || last->Pictures <= middle->Pictures || middle->Pictures <= first->Pictures) {
            state.SkipWithError("the long run did not finish");
            break;
        }
        const double hundreds = double(last->Pictures - first->Pictures) / 100.0;
        state.counters["pictures_first"] = first->Pictures;
        state.counters["pictures_last"] = last->Pictures;
        state.counters["rss_first_mb"] = double(first->RssKb) / 1024.0;
        state.counters["rss_last_mb"] = double(last->RssKb) / 1024.0;
        state.counters["rss_peak_mb"] = double(last->PeakKb) / 1024.0;
        state.counters["rss_mb_per_100"] = double(last->RssKb - first->RssKb) / 1024.0 / hundreds;
        // A leak goes on rising over the second half; settling after the start does not.
        state.counters["rss_mb_per_100_second_half"] =
            double(last->RssKb - middle->RssKb) / 1024.0 / (double(last->Pictures - middle->Pictures) / 100.0);
        state.counters["fds_first"] = first->Descriptors;
        state.counters["fds_last"] = last->Descriptors;
        state.counters["fds_per_100"] = double(last->Descriptors - first->Descriptors) / hundreds;
        state.counters["threads_first"] = first->Threads;
        state.counters["threads_last"] = last->Threads;
        state.counters["threads_per_100"] = double(last->Threads - first->Threads) / hundreds;
    }
    const QString usual = usualPage;
    service->SetPageFallback([usual](const QString &) { return testsvc::Reply(200, testsvc::PageFor(usual)); });
}

void PrintLongRun(const bench::TMedianReporter &reporter, const char *name, const char *view)
{
    const auto counter = [&](const char *key) { return reporter.Counter(name, key).value_or(-1); };
    if (!reporter.Counter(name, "rss_last_mb"))
        return;
    std::printf("long run, %s, after %.0f pictures against after the first %.0f: resident %.1f -> %.1f MB (peak "
                "%.1f MB; %+.2f MB per 100; %+.2f over the second half), descriptors %.0f -> %.0f (%+.2f per 100), "
                "threads %.0f -> %.0f (%+.2f per 100)\n",
                view, counter("pictures_last"), counter("pictures_first"), counter("rss_first_mb"), counter("rss_last_mb"),
                counter("rss_peak_mb"), counter("rss_mb_per_100"), counter("rss_mb_per_100_second_half"), counter("fds_first"), counter("fds_last"), counter("fds_per_100"),
                counter("threads_first"), counter("threads_last"), counter("threads_per_100"));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strncmp(argv[1], "--child-", 8) == 0)
        return RunChild(argc, argv);

    self = argv[0];
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
    // A desktop session has a message bus. Without one, Qt's first bus call forks a
    // dbus-launch in the middle of a child's start, which costs the busy window more
    // than the label. The children get a bus of their own; without dbus-daemon, an
    // address nothing listens on, so nothing is forked either.
    const testsvc::PrivateBus bus;
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().isEmpty() ? "unix:path=" + QFile::encodeName(home.path()) + "/no-bus"
                                                                : bus.Address().toUtf8());
    testsvc::TestHttpsService local;
    if (!local.Running())
        return 1;
    service = &local;
    local.RoutePicture("img/large.png", bench::PhotoPng(3840, 2160));
    local.RoutePicture("img/screen.png", bench::ScreenshotPng());
    usualPage = local.BaseUrl() + "img/large.png";
    longRunPage = local.BaseUrl() + "img/screen.png";
    const QString address = usualPage;
    local.SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });

    benchmark::RegisterBenchmark("BM_StartToFirstFrame", BM_StartToFirstFrame)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(31);
    benchmark::RegisterBenchmark("BM_IdleCpu", BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_PeakRssAfter4kPicture", BM_PeakRssAfter4kPicture)
        ->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LongRunSingleView", BM_LongRun, "single")->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_LongRunGrid", BM_LongRun, "grid")->Iterations(1)->Unit(benchmark::kSecond);

    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto window = reporter.Counter("BM_StartToFirstFrame", "window_ms");
    const auto label = reporter.Counter("BM_StartToFirstFrame", "label_ms");
    const auto ratio = reporter.Counter("BM_StartToFirstFrame", "ratio");
    if (window && label && ratio)
        std::printf("\nstart to first frame, medians of pairs: glimmora %.1f ms, one-label window %.1f ms, ratio %.2f\n",
                    *window, *label, *ratio);
    const auto idle = reporter.Counter("BM_IdleCpu", "window_percent");
    const auto idleLabel = reporter.Counter("BM_IdleCpu", "label_percent");
    if (idle && idleLabel)
        std::printf("idle CPU over 60 s, %% of a core: glimmora %.3f, one-label window ticking every 10 ms %.3f, "
                    "ratio %.2f\n",
                    *idle, *idleLabel, *idle / *idleLabel);
    const auto peak = reporter.Counter("BM_PeakRssAfter4kPicture", "peak_rss_mb");
    if (peak)
        std::printf("peak resident memory after a 3840 x 2160 picture: %.1f MB\n", *peak);
    PrintLongRun(reporter, "BM_LongRunSingleView", "single view");
    PrintLongRun(reporter, "BM_LongRunGrid", "grid");
    benchmark::Shutdown();
    return 0;
}
