// The load task and the loader's policy for requests that come while one runs.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

#include "viewer/ImageLoader.h"
#include "viewer/SignalCloser.h"
#include "tests/platform/PngFixtures.h"
#include "tests/support/LoaderProbe.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/TestTiming.h"

using glim::TLoadOutcome;

namespace {

// A small PNG whose header claims 60000 x 60000 pixels (about 14 GB decoded).
QByteArray HugeClaimPng()
{
    QByteArray png = testsvc::PngBytes(2, 2);
    const qsizetype ihdr = png.indexOf("IHDR");
    for (int field = 0; field < 2; ++field)
        qToBigEndian<uint32_t>(60000, png.data() + ihdr + 4 + 4 * field);
    qToBigEndian<uint32_t>(pngfixture::Crc32(png.mid(ihdr, 4 + 13)), png.data() + ihdr + 4 + 13);
    return png;
}

// A one-frame MNG of a picture of that size, laid out as ImageMagick writes one:
// the MNG signature and header, a PNG's chunks, the MNG end.
QByteArray Mng(uint32_t width, uint32_t height)
{
    QByteArray header;
    for (const uint32_t field : {width, height, 0u, 0u, 0u, 0u, 1u}) // then tick rate, counts, play time, profile
        header += pngfixture::BigEndian(field);
    return QByteArray("\x8AMNG\r\n\x1A\n", 8) + pngfixture::Chunk("MHDR", header) +
           testsvc::PngBytes(int(width), int(height)).mid(8) + pngfixture::Chunk("MEND", {});
}

// A PNG of noise: it hardly compresses, so it takes many pieces to arrive.
QByteArray NoisePng()
{
    QImage image(160, 120, QImage::Format_RGB32);
    QRandomGenerator random(5);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    return testsvc::Encoded(image);
}

TEST(PictureExtension, LettersAndDigitsAfterTheLastFullStop)
{
    const std::pair<QString, QString> cases[] = {
        {"https://i/a.png", "png"},
        {"https://i/a.jpeg", "jpeg"},
        {"https://i/a.JPG", "jpg"},         // one temporary file per extension, whatever its case
        {"HTTPS://i/abc", "http"},
        {"https://i/a.webp2x", "webp"},
        {"https://i/a.tar.gz", "gz"},
        {"https://i/abc", "http"},          // no full stop after the host: the first four characters
        {"'", ""},                          // a failed parse
        {"https://i/a.", ""},
        {"https://i/a.p/g", ""},           // would leave the data folder
        {"https://i/a./../x", ""},
        {"https://i/a.png?x=1", ""},
        {"https://i/a.p\u00e9g", ""},
        // Addresses of the service's pages.
        {"https://image.prntscr.com/image/Jn9oMz7aS5K2gSCcr0-m9w.png", "png"},
        {"https://i.imgur.com/AbCdEf1.jpg", "jpg"},
        {"https://img001.prntscr.com/file/img001/x1Y2-z3_AbC.jpeg", "jpeg"},
        {"//st.prntscr.com/2023/07/24/0635/img/0_173a7b_211be8ff.png", "png"}, // a removed screenshot
    };
    for (const auto &[address, extension] : cases)
        EXPECT_EQ(glim::PictureExtension(address), extension) << address.toStdString();
}

using testsvc::WaitWithoutEvents;
using testsvc::WallClockBound;

class LoadTask : public testsvc::ServiceTest {
protected:
    glim::TLoadResult Run(const QString &address)
    {
        glim::TLoadRecord record{address, false, {}};
        return glim::RunLoadTask(record, tempstore, client);
    }

    // A load of the picture at path below the service, with a client of its own.
    glim::TLoadRequest Request(const QString &path) const
    {
        return glim::TLoadRequest{.Record = {.id = service->BaseUrl() + path, .gennewonerror = false, .nam = {}},
                                  .Http = std::make_shared<plat::THttpClient>(service->CaFile()),
                                  .Area = {}};
    }

    // A loader of a window (the busy state's), whose completion runs complete.
    std::unique_ptr<glim::TImageLoader> Loader(std::function<void(glim::TLoadResult &)> complete)
    {
        return std::make_unique<glim::TImageLoader>(
            tempstore, worker, busy, [complete](const glim::TLoadRecord &, glim::TLoadResult &result) {
                return plat::Now([&] { complete(result); });
            });
    }

    plat::THttpClient client{service->CaFile()};
    QTemporaryDir dir;
    QString tempstore = dir.filePath("temp.");
    QWidget window;
    QStringList reports;
    plat::TBusyState busy{&window, [this](const QString &message) { reports.append(message); }};
    plat::TWorker worker;
};


TEST_F(LoadTask, OutcomesFollowTheFileLeftBehind)
{
    const QByteArray png = testsvc::PngBytes(40, 30);
    QByteArray gonePng = png.left(8); // the notice is taken by its size alone, even when it starts as a PNG
    gonePng.append(QByteArray(503 - gonePng.size(), 'x'));
    QImage translucent(6, 4, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 200, 30, 128));
    service->RoutePicture("img/a.png", png);
    service->RoutePicture("img/alpha.png", testsvc::Encoded(translucent));
    service->RoutePicture("img/a.jpg", testsvc::PictureBytes("JPG", 8, 6), "image/jpeg");
    service->RoutePicture("img/a.bmp", testsvc::PictureBytes("BMP", 5, 5), "image/bmp");
    service->RoutePicture("img/gone.png", QByteArray(503, 'x'));
    service->RoutePicture("img/gonepng.png", gonePng);
    // A picture that would decode is still the notice at exactly 503 bytes.
    const QByteArray decodable503 = pngfixture::PaddedToSize(testsvc::PngBytes(4, 3), 503);
    ASSERT_EQ(decodable503.size(), 503);
    ASSERT_EQ(QImage::fromData(decodable503).size(), QSize(4, 3));
    service->RoutePicture("img/gone503.png", decodable503);
    service->RoutePicture("img/empty.png", QByteArray()); // a file that exists and cannot decode
    service->RoutePicture("img/text.png", "<html>not a picture</html>", "text/html");
    service->RoutePicture("img/cut.png", png.left(png.size() - 20)); // served whole, but the file is cut short
    service->RoutePicture("img/huge.png", HugeClaimPng());
    service->Route("img/slow.png", testsvc::Reply(200, NoisePng(), "image/png").Trickle(8192, 5));
    service->Route("img/moved.png", testsvc::Reply(302, "Found. Redirecting", "text/plain").RedirectTo((service->BaseUrl() + "img/gone.png").toUtf8()));
    // A removed screenshot's address has no scheme: nothing is asked for, even where
    // the file would be found.
    service->RoutePicture("img/0_173a7b_211be8ff.png", png);
    const QString removed = QString("//127.0.0.1:%1/img/0_173a7b_211be8ff.png").arg(service->Port());
    struct Case {
        QString path; // below the service, or a whole address
        TLoadOutcome outcome;
        QSize size;
        bool alpha = false;
    } const cases[] = {
        {"img/a.png", TLoadOutcome::Shown, {40, 30}},
        {"img/alpha.png", TLoadOutcome::Shown, {6, 4}, true},
        {"img/slow.png", TLoadOutcome::Shown, {160, 120}}, // decoded while it arrives
        {"img/a.jpg", TLoadOutcome::Shown, {8, 6}},
        {"img/a.bmp", TLoadOutcome::Shown, {5, 5}},
        {"img/gone.png", TLoadOutcome::Gone, {}},
        {"img/gonepng.png", TLoadOutcome::Gone, {}},
        {"img/gone503.png", TLoadOutcome::Gone, {}},
        {"img/empty.png", TLoadOutcome::Invalid, {}},
        {"img/none.png", TLoadOutcome::Missing, {}},
        {"img/text.png", TLoadOutcome::Invalid, {}},
        {"img/cut.png", TLoadOutcome::Invalid, {}},
        {"img/huge.png", TLoadOutcome::Invalid, {}}, // beyond the allocation limit
        {"img/moved.png", TLoadOutcome::Gone, {}},  // redirected to the service's notice
        {removed, TLoadOutcome::Missing, {}},
    };
    for (const Case &c : cases) {
        const glim::TLoadResult result = Run(c.path.startsWith("//") ? c.path : service->BaseUrl() + c.path);
        EXPECT_EQ(result.Outcome, c.outcome) << c.path.toStdString();
        EXPECT_EQ(result.Picture.isNull() ? QSize() : result.Picture.size(), c.size) << c.path.toStdString();
        if (!result.Picture.isNull()) {
            EXPECT_EQ(result.Picture.hasAlphaChannel(), c.alpha) << c.path.toStdString(); // opaque stays opaque
        }
    }
    EXPECT_EQ(service->Hits("img/moved.png"), 1);
    EXPECT_EQ(service->Hits("img/0_173a7b_211be8ff.png"), 0);
}

QByteArray SmallGif() // 1 x 1, as ImageMagick writes it
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                          0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

// A small PNG with a text chunk before its pixel data that claims claimed bytes
// and holds none: the file ends with the pixel data and end chunk.
QByteArray PngClaimingText(uint32_t claimed)
{
    const QByteArray png = testsvc::PngBytes(4, 3);
    const qsizetype idat = png.indexOf("IDAT") - 4;
    return png.left(idat) + pngfixture::BigEndian(claimed) + "tEXt" + png.mid(idat);
}

QByteArray LittleEndian16(uint16_t value)
{
    const uint16_t little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&little), 2);
}

QByteArray LittleEndian32(uint32_t value)
{
    const uint32_t little = qToLittleEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&little), 4);
}

// A Targa picture of one colour as ImageMagick writes one: uncompressed, 24 bits
// a pixel, rows from the bottom.
QByteArray Targa(int width, int height, unsigned rgb)
{
    QByteArray header(18, '\0');
    header[2] = 2; // uncompressed true colour
    header.replace(12, 4, LittleEndian16(uint16_t(width)) + LittleEndian16(uint16_t(height)));
    header[16] = 24;
    const QByteArray pixel = QByteArray(1, char(rgb & 0xFF)) + char((rgb >> 8) & 0xFF) + char((rgb >> 16) & 0xFF);
    return header + pixel.repeated(width * height);
}

// One frame of an icon: its directory entry up to the frame's offset, and its bytes.
struct IconFrame {
    QByteArray entry;
    QByteArray bytes;
};

// A square BMP frame of one colour, as Qt's writer writes an icon's frame.
IconFrame BmpFrame(int side, unsigned rgb)
{
    const QByteArray icon = testsvc::PictureBytes("ICO", side, side, rgb);
    // Qt's icon: the 6-byte header, one 16-byte entry ending in the frame's offset, the frame.
    return {icon.mid(6, 12), icon.mid(22)};
}

// A PNG file as a frame, as ImageMagick writes frames of 256 pixels: a side of 256
// is 0 in the directory, 32 bits a pixel.
IconFrame PngFrame(const QByteArray &png, int width, int height)
{
    const QByteArray entry = QByteArray(1, char(width & 0xFF)) + char(height & 0xFF) + QByteArray(2, '\0') +
                             LittleEndian16(1) + LittleEndian16(32) + LittleEndian32(uint32_t(png.size()));
    return {entry, png};
}

// An icon of the frames, laid out as ImageMagick writes one: the header, the
// directory, then the frames in their order.
QByteArray Icon(const QList<IconFrame> &frames)
{
    QByteArray directory = LittleEndian16(0) + LittleEndian16(1) + LittleEndian16(uint16_t(frames.size()));
    QByteArray data;
    const qsizetype start = directory.size() + 16 * frames.size();
    for (const IconFrame &frame : frames) {
        directory += frame.entry + LittleEndian32(uint32_t(start + data.size()));
        data += frame.bytes;
    }
    return directory + data;
}

// The icon with its first frame's directory entry claiming size bytes of frame.
QByteArray ClaimingFrameSize(QByteArray icon, uint32_t size)
{
    return icon.replace(6 + 8, 4, LittleEndian32(size));
}

// Makes bytes the whole content of the file at path.
bool WriteWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Largest difference of any channel, alpha among them.
int ChannelDistance(QRgb a, QRgb b)
{
    int largest = 0;
    for (const int shift : {24, 16, 8, 0})
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return largest;
}

// Only the formats screenshots and web pictures come in are shown, whatever Qt's
// reader could read; the format is told by the content, never by the name. Of an
// icon the largest frame is shown, a PNG frame decoded as a PNG file is.
TEST(CheckDownload, PicturesComeInTheFormatsScreenshotsUse)
{
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"3\">"
                           "<rect width=\"4\" height=\"3\" fill=\"red\"/></svg>";
    constexpr unsigned kBlue = 0x3366CC, kRed = 0xCC3333, kGreen = 0x33CC66;
    const QByteArray bmpFramesIcon = Icon({BmpFrame(16, kBlue), BmpFrame(32, kRed)});
    const QByteArray pngFrameIcon =
        Icon({PngFrame(testsvc::PictureBytes("PNG", 256, 256, kGreen), 256, 256), BmpFrame(16, kBlue)});
    struct Case {
        const char *kind;
        QByteArray bytes;
        TLoadOutcome outcome;
        QSize size = {};  // of the picture shown
        QRgb colour = 0; // of its top left pixel, give or take what lossy formats lose
    } const cases[] = {
        {"PNG", testsvc::PictureBytes("PNG", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"JPEG", testsvc::PictureBytes("JPEG", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"BMP", testsvc::PictureBytes("BMP", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"GIF", SmallGif(), TLoadOutcome::Shown, {1, 1}, 0x00FFFFFF},
        {"TIFF", testsvc::PictureBytes("TIFF", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"WebP", testsvc::PictureBytes("WEBP", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"icon as Qt writes it", testsvc::PictureBytes("ICO", 4, 3), TLoadOutcome::Shown, {4, 3}, 0xFF000000 | kBlue},
        {"icon of BMP frames, the largest last", bmpFramesIcon, TLoadOutcome::Shown, {32, 32}, 0xFF000000 | kRed},
        {"icon of a PNG and a BMP frame, the largest first", pngFrameIcon, TLoadOutcome::Shown, {256, 256},
         0xFF000000 | kGreen},
        {"icon cut within its largest frame", bmpFramesIcon.chopped(40), TLoadOutcome::Invalid},
        {"icon whose frame claims more than the file holds",
         ClaimingFrameSize(Icon({PngFrame(testsvc::PngBytes(4, 3), 4, 3)}), 200u << 20), TLoadOutcome::Invalid},
        {"MNG animation", Mng(4, 3), TLoadOutcome::Invalid},
        {"SVG", svg, TLoadOutcome::Invalid},
        {"X pixmap", testsvc::PictureBytes("XPM", 4, 3), TLoadOutcome::Invalid},
        {"netpbm", testsvc::PictureBytes("PPM", 4, 3), TLoadOutcome::Invalid},
        {"Targa", Targa(4, 3, kBlue), TLoadOutcome::Invalid},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("temp.png");
    for (const Case &c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.kind;
        ASSERT_TRUE(WriteWhole(file, c.bytes)) << c.kind;
        const glim::TLoadResult result = glim::CheckDownload(file);
        EXPECT_EQ(result.Outcome, c.outcome) << c.kind;
        EXPECT_EQ(result.Picture.isNull() ? QSize() : result.Picture.size(), c.size) << c.kind;
        if (!result.Picture.isNull()) {
            EXPECT_LE(ChannelDistance(result.Picture.pixel(0, 0), c.colour), 3)
                << c.kind << std::hex << ": " << result.Picture.pixel(0, 0);
        }
    }
}

// A tiny file must not cost much memory whatever its chunks claim (libpng, behind
// Qt's reader, would take and zero the gigabyte), nor an icon whose PNG frame's do.
// Measured in a child process, whose peak starts at its fork, so the parent's
// earlier peaks cannot hide it.
TEST(CheckDownloadDeathTest, AChunkClaimingAGigabyteCostsLittleMemory)
{
    const QByteArray png = PngClaimingText(1u << 30);
    const std::pair<const char *, QByteArray> files[] = {
        {"PNG", png},
        {"icon of that PNG", Icon({PngFrame(png, 4, 3)})},
        {"icon of a BMP frame and that PNG", Icon({BmpFrame(16, 0x3366CC), PngFrame(png, 48, 48)})},
    };
    const auto peakMB = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss / 1024;
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("temp.png");
    for (const auto &[kind, bytes] : files) {
        ASSERT_TRUE(WriteWhole(file, bytes)) << kind;
        EXPECT_EXIT(
            {
                const long before = peakMB();
                const bool invalid = glim::CheckDownload(file).Outcome == TLoadOutcome::Invalid;
                const long grown = peakMB() - before;
                std::fprintf(stderr, "invalid %d, peak grew by %ld MB\n", int(invalid), grown);
                std::_Exit(invalid && grown < 64 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "invalid 1")
            << kind;
    }
}

// PNG files as common tools write them (chunks before and after the pixel data,
// pixel data in many chunks), arriving piece by piece: shown, in their own colours.
TEST_F(LoadTask, FilesAsToolsWriteThemAreShownInTheirColours)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    QRandomGenerator random(8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, random.generate());
    const QByteArray clean = testsvc::Encoded(picture);
    for (const pngfixture::EncoderShape &shape : pngfixture::CommonEncoderShapes()) {
        const QString path = QStringLiteral("img/tools-%1.png").arg(QString::fromLatin1(shape.name).replace(u' ', u'-'));
        service->Route(path, testsvc::Reply(200, pngfixture::Reshaped(clean, shape), "image/png").Trickle(4096, 2));
        const glim::TLoadResult result = Run(service->BaseUrl() + path);
        EXPECT_EQ(result.Outcome, TLoadOutcome::Shown) << shape.name;
        EXPECT_EQ(result.Picture.convertToFormat(QImage::Format_RGB32), picture) << shape.name;
    }
}

TEST_F(LoadTask, AnOldTemporaryFileIsDeletedBeforeTheDownload)
{
    QFile old(tempstore + "png");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(testsvc::PngBytes(3, 3));
    old.close();
    EXPECT_EQ(Run(service->BaseUrl() + "img/none.png").Outcome, TLoadOutcome::Missing);
    EXPECT_FALSE(QFile::exists(tempstore + "png"));
}

TEST_F(LoadTask, UnsafeAddressesWriteNothing)
{
    for (const QString &address : {QString("'"), QString("file:///etc/hostname.png"),
                                   service->BaseUrl() + "img/a./../../escape"}) {
        EXPECT_EQ(Run(address).Outcome, TLoadOutcome::Missing) << address.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(service->TotalHits(), 0);
}

// The newest request wins: a running slow load is cancelled, the waiting one
// replaced, and only the last request's outcome reaches the completion.
TEST_F(LoadTask, LoaderRunsOnlyTheNewestRequest)
{
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(7, 7), "image/png").Delay(4000));
    service->RoutePicture("img/mid.png", testsvc::PngBytes(8, 8));
    service->RoutePicture("img/new.png", testsvc::PngBytes(9, 9));
    std::vector<QSize> completed;
    const auto loader = Loader([&](glim::TLoadResult &result) { completed.push_back(result.Picture.size()); });
    loader->Start(Request("img/slow.png"));
    ASSERT_TRUE(WaitWithoutEvents([&] { return service->Hits("img/slow.png") == 1; })) << "the slow load runs";
    loader->Start(Request("img/mid.png"));
    loader->Start(Request("img/new.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testsvc::TLoaderProbe::Busy(*loader); }, 10000));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], QSize(9, 9));
    EXPECT_EQ(service->Hits("img/mid.png"), 0) << "a replaced request never runs";
}

// The worker scales a shown picture for the draw area the request carries (taken on
// the user-interface thread), so showing it only copies; without an area nothing is
// scaled.
TEST_F(LoadTask, AShownPictureComesScaledForTheRequestsDrawArea)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(40, 30));
    const struct Case {
        glim::TDrawArea area;
        QSize size;   // device-independent
        QSize pixels; // of the scaled picture
    } cases[] = {
        {{QSize(20, 20), 2.0}, QSize(20, 15), QSize(40, 30)},
        {{QSize(100, 15), 1.0}, QSize(20, 15), QSize(20, 15)},
        {{}, QSize(), QSize()},
    };
    for (const Case &c : cases) {
        std::optional<glim::TScaledPicture> scaled;
        const auto loader = Loader([&](glim::TLoadResult &result) { scaled = std::move(result.Scaled); });
        glim::TLoadRequest request = Request("img/a.png");
        request.Area = c.area;
        loader->Start(std::move(request));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scaled.has_value(); }, 10000));
        EXPECT_EQ(scaled->Picture.isNull() ? QSize() : scaled->Size, c.size);
        EXPECT_EQ(scaled->Picture.isNull() ? QSize() : scaled->Picture.size(), c.pixels);
    }
}

// An outcome that waits for a busy window is dropped when its load is withdrawn
// meanwhile: the completion never runs, also once the window is idle again.
TEST_F(LoadTask, AWithdrawnOutcomeThatWaitsForTheWindowNeverRuns)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(4, 4));
    int completions = 0;
    const auto loader = Loader([&](glim::TLoadResult &) { ++completions; });
    std::optional<plat::TDelivery<int>> release;
    ASSERT_TRUE(busy.Act([&] {
        return [](plat::TBusyState &state, std::optional<plat::TDelivery<int>> &held) -> plat::TTask {
            auto released = state.Await<int>([&held](const plat::TDelivery<int> &deliver) { held = deliver; });
            co_await released;
        }(busy, release);
    }));
    loader->Start(Request("img/a.png"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return testsvc::TLoaderProbe::State(*loader) == testsvc::TLoaderState::HandingOver; }, 10000));
    EXPECT_FALSE(busy.Settled()) << "the completion waits for the window";
    QElapsedTimer elapsed;
    elapsed.start();
    loader->CancelAndWait();
    EXPECT_LT(elapsed.elapsed(), WallClockBound(2000));
    EXPECT_FALSE(testsvc::TLoaderProbe::Busy(*loader));
    (*release)(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.Settled(); }, 5000));
    EXPECT_EQ(completions, 0);
}

// A cancel while the picture still arrives (and the decoder waits for its bytes)
// ends the transfer and the decode at once: no outcome, no file.
TEST_F(LoadTask, CancelWhileThePictureArrivesEndsTransferAndDecode)
{
    service->Route("img/slow.png", testsvc::Reply(200, NoisePng(), "image/png").Trickle(1024, 200));
    int completions = 0;
    const auto loader = Loader([&](glim::TLoadResult &) { ++completions; });
    loader->Start(Request("img/slow.png"));
    // A few pieces are on their way: the decoder has begun and waits for the rest.
    ASSERT_TRUE(WaitWithoutEvents([&] { return service->StreamedBytes("img/slow.png") >= 4096; }));
    QElapsedTimer elapsed;
    elapsed.start();
    loader->CancelAndWait();
    EXPECT_LT(elapsed.elapsed(), WallClockBound(2000)); // the whole picture would take some 10 s
    EXPECT_FALSE(testsvc::TLoaderProbe::Busy(*loader));
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// A window whose close cancels the loader and saves, as the main window's does.
class ClosingWindow : public QWidget {
public:
    std::function<void()> OnClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        OnClose();
        event->accept();
    }
};

// SIGTERM while an error box raised inside a load's completion is open: the close
// cancels the loader (nothing of it waits for this very completion), saves, and the
// box goes too, so nothing waits for ever.
TEST_F(LoadTask, ASigtermWhileTheCompletionsErrorBoxIsOpenClosesCleanly)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(4, 4));
    ClosingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool boxReturned = false;
    const auto loader = Loader([&](glim::TLoadResult &) {
        QMessageBox box(QMessageBox::Critical, "Error", "Something failed while showing the picture.", QMessageBox::Ok,
                        &window);
        box.exec();
        boxReturned = true;
    });
    bool saved = false;
    window.OnClose = [&] {
        loader->CancelAndWait();
        saved = true;
    };
    const glim::TSignalCloser closer(&window);
    QElapsedTimer sinceSignal;
    ModalAnswerer answerer;
    answerer.Then([&](QWidget *) {
        sinceSignal.start();
        ::raise(SIGTERM);
    });
    loader->Start(Request("img/a.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxReturned; }, 10000));
    EXPECT_LT(sinceSignal.elapsed(), WallClockBound(2000));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testsvc::TLoaderProbe::Busy(*loader) && busy.Settled(); }, 2000))
        << "the load ends with the completion";
}

} // namespace
