// Generate-to-shown of the real window, side by side in one run with
//  - the peer: what the usual random-screenshot scripts do (a new connection for
//    every request, a full HTML parse of the page, a full decode of the picture),
//  - the floor: a bare libcurl GET of the page and the picture on one reused
//    connection, the picture written to a file and decoded.
// Two network profiles: loopback, and the same through a proxy that adds 20 ms each
// way and limits the bandwidth to 50 Mbit/s. The medians and the ratios are printed
// at the end; for the network profile also the floor physics allows (two round
// trips plus the picture's bytes at the bandwidth).
//
// The six-picture grid's fill on both profiles, beside the same six cells fetched
// one after another by the program's client (page, download, check: the fill as it
// was) and, on the network profile, the floor of two round trips plus the six
// pictures' bytes at the bandwidth.
//
//   viewer_bench [--service <base address> --ca <PEM file>] [--picture screenshot|photo[-clean]] [benchmark flags]
//
// Without --service an in-process HTTPS service serves a 1920 x 1080 PNG for every
// code, written as common image tools write it (text chunks after the pixel data),
// or with "-clean" without any chunk besides the pixel data; with --service, the
// same cases run against that service (every page carries the picture markers).
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GlimUI.h"
#include "bench/viewer/BenchPictures.h"
#include "bench/viewer/MedianReporter.h"
#include "bench/viewer/DelayProxy.h"
#include "tests/support/LoaderProbe.h"
#include "tests/support/TestHttpsService.h"
#include "viewer/ImageService.h"

using namespace current;

namespace {

struct TTarget {
    QString Base;           // service base address, ends in a slash
    QString Ca;             // PEM bundle to trust
    QString PictureAddress; // what the pages point at (the sample one)
    qint64 PictureBytes = 0;
};

TTarget target;
QTemporaryDir *dataHome = nullptr;
bench::TDelayProxy *proxy = nullptr;

// Through the proxy for one profile: libcurl takes the proxy from the environment,
// so the window's own client goes through it unchanged.
class TProxyEnvironment {
public:
    explicit TProxyEnvironment(const QString &url)
    {
        if (url.isEmpty())
            return;
        for (const char *name : {"https_proxy", "no_proxy", "NO_PROXY"})
            saved_[name] = qgetenv(name);
        qputenv("https_proxy", url.toUtf8());
        qunsetenv("no_proxy");
        qunsetenv("NO_PROXY");
    }
    ~TProxyEnvironment()
    {
        for (const auto &[name, value] : saved_)
            value.isEmpty() ? qunsetenv(name.c_str()) : qputenv(name.c_str(), value);
    }
    TProxyEnvironment(const TProxyEnvironment &) = delete;
    TProxyEnvironment &operator=(const TProxyEnvironment &) = delete;

private:
    std::map<std::string, QByteArray> saved_;
};

size_t Collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

size_t ToFile(char *data, size_t size, size_t count, void *target)
{
    return std::fwrite(data, size, count, static_cast<FILE *>(target)) * size;
}

// A transfer handle as a plain script gets it: the run's CA trusted, the proxy of
// the profile (an empty one: none, whatever the environment says).
CURL *NewHandle(const QString &proxyUrl)
{
    CURL *curl = curl_easy_init();
    const QByteArray ca = target.Ca.toLocal8Bit();
    const QByteArray through = proxyUrl.toUtf8();
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_CAPATH, "/etc/ssl/certs");
    curl_easy_setopt(curl, CURLOPT_PROXY, through.constData());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, ""); // no_proxy of the environment would go round it
    return curl;
}

std::string Fetch(CURL *curl, const std::string &url)
{
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    return body;
}

std::string PageUrl()
{
    return (target.Base + glim::DrawRandomCode()).toStdString();
}

// The whole page through an HTML parser, then the first picture's source (what
// BeautifulSoup's find("img") gives the scripts).
std::string FirstPictureSource(const std::string &page)
{
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                return fragment.fragment().charFormat().toImageFormat().name().toStdString();
    return std::string();
}

// Counts the picture view's paints and remembers which picture the last one drew.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(glim::TPictureView *view) : view_(view) { view->installEventFilter(this); }
    qint64 LastPaintedKey() const { return lastKey_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view_ && event->type() == QEvent::Paint) {
            const QImage *image = view_->CurrentImage();
            lastKey_ = image != nullptr ? image->cacheKey() : 0;
        }
        return false;
    }

private:
    glim::TPictureView *view_;
    qint64 lastKey_ = 0;
};

// One Generate, until the new picture is painted on the (offscreen) screen and the
// loader is idle again for the next one.
bool GenerateAndShow(TForm1 &window, const TPaintWatch &watch)
{
    window.Act([&] { return window.GenerateNew(); });
    while (!window.BusyState().Settled() || !window.BtGen->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // as the event loop waits
    if (window.ImgColect.Count() != 2 || !window.InfoPn->isHidden())
        return false;
    const qint64 shown = window.ImgColect.At(1)->Image.cacheKey();
    while (watch.LastPaintedKey() != shown)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (testsvc::TLoaderProbe::Busy(window) || !window.BusyState().Settled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void GenerateToShown(benchmark::State &state, const QString &proxyUrl)
{
    const TProxyEnvironment environment(proxyUrl);
    TForm1 window(glim::TViewerSettings{target.Base, target.Ca});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window did not show");
    const TPaintWatch watch(window.imgd);
    // A running program has its connections open after the first picture.
    if (!GenerateAndShow(window, watch))
        state.SkipWithError("the picture was not shown");
    for (auto _ : state)
        if (!GenerateAndShow(window, watch))
            state.SkipWithError("the picture was not shown");
    window.itemhistory->clear();
}

// One grid fill of the real window (with "Multi-View" checked, Generate fills the
// grid and returns when all six cells are done).
void GridFill(benchmark::State &state, const QString &proxyUrl)
{
    const TProxyEnvironment environment(proxyUrl);
    TForm1 window(glim::TViewerSettings{target.Base, target.Ca});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window did not show");
    window.MultiView->setChecked(true);
    const auto fill = [&] {
        window.Act([&] { return window.GenerateNew(); });
        while (!window.BusyState().Settled())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return window.MultiCollect.Count() == 6;
    };
    // A running program has its connections open after the first grid.
    if (!fill())
        state.SkipWithError("the grid was not filled");
    for (auto _ : state)
        if (!fill())
            state.SkipWithError("the grid was not filled");
    window.itemhistory->clear();
}

// The same six cells one after another with the program's client: for each, the
// page, then the download and check of its picture, as the fill did them before.
void SequentialFill(benchmark::State &state, const QString &proxyUrl)
{
    const TProxyEnvironment environment(proxyUrl);
    plat::THttpClient client(target.Ca);
    client.Request.AcceptLanguage = "en";
    client.Request.UserAgent = "Mozilla/5.0";
    const QString tempstore = dataHome->path() + "/sequential.";
    const auto fill = [&] {
        for (int cell = 1; cell <= 6; ++cell) {
            glim::TLoadRecord record;
            glim::Parse(client.Get(target.Base + glim::DrawRandomCode()), glim::kPictureStartMarker,
                        glim::kPictureEndMarker, record.id);
            if (glim::RunLoadTask(record, tempstore, client).Outcome != glim::TLoadOutcome::Shown)
                return false;
        }
        return true;
    };
    if (!fill())
        state.SkipWithError("a picture was not shown");
    for (auto _ : state)
        if (!fill())
            state.SkipWithError("a picture was not shown");
}

// The scripts' pipeline: every request on a new connection, the page parsed whole,
// the picture decoded whole from memory.
void Peer(benchmark::State &state, const QString &proxyUrl)
{
    for (auto _ : state) {
        CURL *curl = NewHandle(proxyUrl);
        const std::string page = Fetch(curl, PageUrl());
        curl_easy_cleanup(curl);
        curl = NewHandle(proxyUrl);
        const std::string bytes = Fetch(curl, FirstPictureSource(page));
        curl_easy_cleanup(curl);
        const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer(const_cast<QByteArray *>(&data));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Bare steps on one reused connection: GET, cut the address, download into a
// file, decode.
void Floor(benchmark::State &state, const QString &proxyUrl)
{
    CURL *curl = NewHandle(proxyUrl);
    const QByteArray file = (dataHome->path() + "/floor.png").toLocal8Bit();
    for (auto _ : state) {
        const std::string page = Fetch(curl, PageUrl());
        const size_t start = page.find("src=\"") + 5;
        const std::string picture = page.substr(start, page.find('"', start) - start);
        FILE *out = std::fopen(file.constData(), "wb");
        curl_easy_setopt(curl, CURLOPT_URL, picture.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
        curl_easy_perform(curl);
        std::fclose(out);
        QImageReader reader(QString::fromLocal8Bit(file));
        const QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
    curl_easy_cleanup(curl);
}

// The program's own client for the same steps, on one thread (loopback only): how
// much of the window's time is the client.
void ClientSteps(benchmark::State &state)
{
    plat::THttpClient client(target.Ca);
    client.Request.AcceptLanguage = "en";
    client.Request.UserAgent = "Mozilla/5.0";
    const QString file = dataHome->path() + "/client.png";
    for (auto _ : state) {
        QString picture;
        glim::Parse(client.Get(target.Base + glim::DrawRandomCode()), glim::kPictureStartMarker,
                    glim::kPictureEndMarker, picture);
        client.DownloadToFile(picture, file);
        QImageReader reader(file);
        if (reader.read().isNull())
            state.SkipWithError("the picture did not decode");
    }
}

void PrintSummary(const bench::TMedianReporter &reporter, const bench::TNetworkProfile &profile)
{
    const double roundTripMs = 2.0 * double(profile.OneWayDelay.count()) / 1000.0;
    const double bytesMs = double(target.PictureBytes) * 8.0 / profile.BitsPerSecond * 1000.0;
    const double physicsMs = 2.0 * roundTripMs + bytesMs;
    std::printf("\nmedians in ms       %10s %10s %10s %12s %12s\n", "program", "peer", "floor", "program/peer",
                "program/floor");
    const auto row = [&](const char *label, const std::string &suffix, std::optional<double> floor) {
        const auto program = reporter.Median("BM_GenerateToShown" + suffix);
        const auto peer = reporter.Median("BM_Peer" + suffix);
        if (!program || !peer || !floor)
            return;
        std::printf("%-19s %10.1f %10.1f %10.1f %12.2f %12.2f\n", label, *program, *peer, *floor, *program / *peer,
                    *program / *floor);
    };
    row("loopback", "", reporter.Median("BM_Floor"));
    row("network (measured)", "/network", reporter.Median("BM_Floor/network"));
    row("network (physics)", "/network", physicsMs);
    std::printf("network profile: %.0f ms each way, %.0f Mbit/s; picture %lld bytes; physics floor = 2 round trips "
                "+ bytes at the bandwidth = %.1f ms\n",
                roundTripMs / 2.0, profile.BitsPerSecond / 1e6, static_cast<long long>(target.PictureBytes), physicsMs);

    // The grid: its fill against one Generate (page plus picture), the sequential
    // fill and, on the network, two round trips plus six pictures at the bandwidth.
    std::printf("\ngrid, medians in ms %10s %10s %10s %10s %12s %12s\n", "fill", "sequential", "one", "floor",
                "fill/one", "fill/seq");
    const auto gridRow = [&](const char *label, const std::string &suffix, double floor) {
        const auto fill = reporter.Median("BM_GridFill" + suffix);
        const auto sequential = reporter.Median("BM_SequentialFill" + suffix);
        const auto one = reporter.Median("BM_GenerateToShown" + suffix);
        if (!fill || !sequential || !one)
            return;
        std::printf("%-19s %10.1f %10.1f %10.1f %10.1f %12.2f %12.2f\n", label, *fill, *sequential, *one, floor,
                    *fill / *one, *fill / *sequential);
    };
    gridRow("loopback", "", 0.0);
    gridRow("network", "/network", 2.0 * roundTripMs + 6.0 * bytesMs);
}

// Takes "--name value" out of the arguments.
QString TakeOption(std::vector<char *> &arguments, const char *name)
{
    for (size_t i = 1; i + 1 < arguments.size(); ++i)
        if (std::string(arguments[i]) == name) {
            const QString value = QString::fromLocal8Bit(arguments[i + 1]);
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                            arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return value;
        }
    return QString();
}

// The picture the pages of the target point at, and its size.
bool ProbeTarget()
{
    CURL *curl = NewHandle(QString());
    const std::string page = Fetch(curl, PageUrl());
    const size_t start = page.find("src=\"");
    if (start != std::string::npos) {
        const size_t from = start + 5;
        const std::string picture = page.substr(from, page.find('"', from) - from);
        target.PictureAddress = QString::fromStdString(picture);
        target.PictureBytes = static_cast<qint64>(Fetch(curl, picture).size());
    }
    curl_easy_cleanup(curl);
    return target.PictureBytes > 0;
}

void Register(const char *name, void (*body)(benchmark::State &, const QString &), const QString &proxyUrl,
              double minTime, int repetitions)
{
    benchmark::RegisterBenchmark(name, [body, proxyUrl](benchmark::State &state) { body(state, proxyUrl); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(minTime)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    dataHome = &home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<char *> arguments(argv, argv + argc);
    target.Base = TakeOption(arguments, "--service");
    target.Ca = TakeOption(arguments, "--ca");
    const QString kind = TakeOption(arguments, "--picture");
    std::optional<testsvc::TestHttpsService> local;
    if (target.Base.isEmpty()) {
        local.emplace();
        if (!local->Running())
            return 1;
        const QByteArray clean = kind.startsWith("photo") ? bench::PhotoPng() : bench::ScreenshotPng();
        const QByteArray png = kind.endsWith("-clean") ? clean : bench::AsToolsWriteIt(clean);
        local->RoutePicture("img/picture.png", png);
        const QString address = local->BaseUrl() + "img/picture.png";
        local->SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });
        target.Base = local->BaseUrl();
        target.Ca = local->CaFile();
    } else if (!target.Base.endsWith(u'/')) {
        target.Base += u'/';
    }
    if (!ProbeTarget()) {
        std::fprintf(stderr, "no picture found behind %s\n", qPrintable(target.Base));
        return 1;
    }
    std::printf("picture: %s, %lld bytes\n", qPrintable(target.PictureAddress),
                static_cast<long long>(target.PictureBytes));
    const bench::TNetworkProfile profile;
    bench::TDelayProxy delayProxy(profile, {QUrl(target.Base).host(), QUrl(target.PictureAddress).host()});
    if (!delayProxy.Running())
        return 1;
    proxy = &delayProxy;

    Register("BM_GenerateToShown", GenerateToShown, QString(), 1.5, 9);
    Register("BM_Peer", Peer, QString(), 1.5, 9);
    Register("BM_Floor", Floor, QString(), 1.5, 9);
    benchmark::RegisterBenchmark("BM_ClientSteps", ClientSteps)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.5)->Repetitions(9)->ReportAggregatesOnly(true);
    Register("BM_GridFill", GridFill, QString(), 1.5, 9);
    Register("BM_SequentialFill", SequentialFill, QString(), 1.5, 9);
    Register("BM_GenerateToShown/network", GenerateToShown, proxy->Url(), 1.0, 5);
    Register("BM_GridFill/network", GridFill, proxy->Url(), 1.0, 5);
    Register("BM_SequentialFill/network", SequentialFill, proxy->Url(), 1.0, 5);
    Register("BM_Peer/network", Peer, proxy->Url(), 1.0, 5);
    Register("BM_Floor/network", Floor, proxy->Url(), 1.0, 5);

    // The machine is shared: the repetitions are interleaved, so a busy moment
    // weighs on all cases alike.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::TMedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter, profile);
    benchmark::Shutdown();
    return 0;
}
