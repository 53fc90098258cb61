// Generate-to-shown time of the real window against the loopback HTTPS service for
// a 1920 x 1080 PNG, and in the same run the floor: one bare libcurl GET of the
// page, the download of the picture into a file and its decode, on one reused
// connection.
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <vector>

#include "app/GlimUI.h"
#include "viewer/ImageService.h"
#include "tests/support/TestHttpsService.h"

namespace {

testsvc::TestHttpsService *service = nullptr;
QTemporaryDir *dataHome = nullptr;

// A screenshot-like picture: flat areas, gradients and some noise, so the PNG has a
// realistic size (about a megabyte) rather than a few bytes of a plain fill.
QByteArray ScreenshotPng()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, QColor(40, 80, 160));
    gradient.setColorAt(1, QColor(230, 230, 240));
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator random(7);
    for (int block = 0; block < 400; ++block)
        painter.fillRect(random.bounded(1900), random.bounded(1060), random.bounded(300), random.bounded(60),
                         QColor::fromRgb(random.generate()));
    painter.end();
    for (int y = 700; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x)
            if (random.bounded(4) == 0)
                image.setPixel(x, y, random.generate());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void BM_GenerateToShown(benchmark::State &state)
{
    TForm1 window(TViewerSettings{service->BaseUrl(), service->CaFile()});
    for (auto _ : state) {
        plat::Guard([&] { window.GenerateNew(); });
        while (!window.BtGen->isEnabled() || window.Loader().Busy())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); // as the event loop waits
        if (window.ImgColect.Count() != 2 || !window.InfoPn->isHidden())
            state.SkipWithError("the picture was not shown");
    }
    window.itemhistory->clear();
}

// The same three steps through the program's own client, on one thread: shows how
// much of the window's time is the client and how much the loader and the window.
void BM_ClientSteps(benchmark::State &state)
{
    plat::THttpClient client(service->CaFile());
    client.Request.AcceptLanguage = "en";
    client.Request.UserAgent = "Mozilla/5.0";
    const QString file = dataHome->path() + "/client.png";
    for (auto _ : state) {
        QString picture;
        glim::Parse(client.Get(service->BaseUrl() + glim::DrawRandomCode()), glim::kPictureStartMarker,
                    glim::kPictureEndMarker, picture);
        client.DownloadToFile(picture, file);
        QImageReader reader(file);
        if (reader.read().width() != 1920)
            state.SkipWithError("the picture did not decode");
    }
}

size_t Collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<std::string *>(target)->append(data, size * count);
    return size * count;
}

size_t ToFile(char *data, size_t size, size_t count, void *target)
{
    return std::fwrite(data, size, count, static_cast<FILE *>(target)) * size;
}

void BM_Floor(benchmark::State &state)
{
    CURL *curl = curl_easy_init();
    const QByteArray ca = service->CaFile().toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    const QByteArray file = (dataHome->path() + "/floor.png").toLocal8Bit();
    for (auto _ : state) {
        std::string page;
        const QByteArray pageUrl = (service->BaseUrl() + glim::DrawRandomCode()).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, pageUrl.constData());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page);
        curl_easy_perform(curl);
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
        if (image.width() != 1920)
            state.SkipWithError("the picture did not decode");
        benchmark::DoNotOptimize(image.constBits());
    }
    curl_easy_cleanup(curl);
}

BENCHMARK(BM_GenerateToShown)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.5)->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ClientSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.5)->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.5)->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    dataHome = &home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    testsvc::TestHttpsService local;
    if (!local.Running())
        return 1;
    service = &local;
    const QByteArray png = ScreenshotPng();
    std::printf("picture: 1920 x 1080 PNG, %lld bytes\n", static_cast<long long>(png.size()));
    local.RoutePicture("img/screenshot.png", png);
    const QString address = local.BaseUrl() + "img/screenshot.png";
    local.SetPageFallback([address](const QString &) { return testsvc::Reply(200, testsvc::PageFor(address)); });
    // The machine is shared: the repetitions of the three are interleaved, so a busy
    // moment weighs on all of them alike.
    std::vector<char *> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
