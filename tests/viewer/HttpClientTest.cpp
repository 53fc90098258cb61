// The libcurl client against the loopback HTTPS test service.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/HttpClient.h"
#include "tests/support/ServiceTest.h"
#include "tests/support/TestTiming.h"

namespace {

// The ends of transfers started without waiting, by tag, as the network thread
// reports them.
class TEnds {
public:
    plat::THttpClient::TEnded For(int tag)
    {
        return [this, tag](plat::THttpClient::TEnd end) {
            const std::lock_guard<std::mutex> lock(lock_);
            ends_[tag] = std::move(end);
            ended_.notify_all();
        };
    }
    // Waits until count transfers have ended.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(lock_);
        return ended_.wait_for(lock, std::chrono::seconds(30), [&] { return ends_.size() >= count; });
    }
    std::map<int, plat::THttpClient::TEnd> Taken()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        return ends_;
    }

private:
    std::mutex lock_;
    std::condition_variable ended_;
    std::map<int, plat::THttpClient::TEnd> ends_;
};

class HttpClientTest : public testsvc::ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        client.Request.AcceptLanguage = "en";
        client.Request.UserAgent = "Mozilla/5.0";
    }
    QString Url(const QString &path) const { return service->BaseUrl() + path; }
    QByteArray ReadFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    plat::THttpClient client{service->CaFile()};
    QTemporaryDir dir;
};


TEST_F(HttpClientTest, GetReturnsTheBodyAndSendsBothHeaderValues)
{
    service->Route("page", testsvc::Reply{200, "héllo page"});
    EXPECT_EQ(client.Get(Url("page")), QString::fromUtf8("héllo page"));
    EXPECT_EQ(service->LastHeader("Accept-Language"), "en");
    EXPECT_EQ(service->LastHeader("User-Agent"), "Mozilla/5.0");
}

TEST_F(HttpClientTest, GetRaisesOnErrorStatusesWithTheStatus)
{
    for (int status : {404, 500, 503}) {
        service->Route("bad", testsvc::Reply{status, "error page"});
        try {
            client.Get(Url("bad"));
            ADD_FAILURE() << "no error for status " << status;
        } catch (const plat::EHttpError &error) {
            EXPECT_EQ(error.StatusCode(), status);
        }
    }
}

TEST_F(HttpClientTest, GetRaisesWhenNoServerListensOrTheCertificateIsNotTrusted)
{
    EXPECT_THROW(client.Get("https://127.0.0.1:1/none"), plat::EHttpError);
    plat::THttpClient untrusting; // the system store only: the test CA is unknown
    service->Route("page", testsvc::Reply{200, "secret"});
    EXPECT_THROW(untrusting.Get(Url("page")), plat::EHttpError);
    EXPECT_EQ(service->Hits("page"), 0);
}

TEST_F(HttpClientTest, RefusesAddressesThatAreNotWebAddresses)
{
    const QString target = dir.filePath("out.txt");
    for (const QString &address : {QString("file:///etc/hostname"), QString("ftp://127.0.0.1/x"), QString("'"),
                                   QString("")}) {
        EXPECT_THROW(client.Get(address), plat::EHttpError) << address.toStdString();
        EXPECT_FALSE(client.DownloadToFile(address, target)) << address.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }
}

TEST_F(HttpClientTest, FollowsRedirectsToWebAddressesOnly)
{
    service->Route("moved", testsvc::Reply(302, "", "text/plain").RedirectTo(Url("target").toUtf8()));
    service->Route("target", testsvc::Reply{200, "arrived"});
    EXPECT_EQ(client.Get(Url("moved")), "arrived");

    service->Route("tofile", testsvc::Reply(302, "", "text/plain").RedirectTo("file:///etc/hostname"));
    EXPECT_THROW(client.Get(Url("tofile")), plat::EHttpError);

    service->Route("loop", testsvc::Reply(302, "", "text/plain").RedirectTo(Url("loop").toUtf8()));
    EXPECT_THROW(client.Get(Url("loop")), plat::EHttpError);
    EXPECT_LE(service->Hits("loop"), 6);
}

TEST_F(HttpClientTest, RedirectsNeverGoFromHttpsToHttp)
{
    service->Route("target", testsvc::Reply{200, "arrived"});
    service->Route("down", testsvc::Reply(302, "", "text/plain").RedirectTo((service->PlainBaseUrl() + "target").toUtf8()));
    EXPECT_THROW(client.Get(Url("down")), plat::EHttpError);
    const QString file = dir.filePath("down.txt");
    EXPECT_FALSE(client.DownloadToFile(Url("down"), file));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(service->Hits("target"), 0) << "the plain address is never asked";

    // Upwards is fine: an http address may lead to https.
    service->Route("up", testsvc::Reply(302, "", "text/plain").RedirectTo(Url("target").toUtf8()));
    EXPECT_EQ(client.Get(service->PlainBaseUrl() + "up"), "arrived");
}

// A file the user keeps and a cache file differ only in the flush to disk: both
// replace an earlier file when whole and leave it alone when the download fails.
constexpr plat::THttpClient::TDurability kDurabilities[] = {plat::THttpClient::TDurability::Flushed,
                                                           plat::THttpClient::TDurability::Cache};

TEST_F(HttpClientTest, DownloadWritesTheBodyIntoTheFileReplacingAnEarlierOne)
{
    const QByteArray png = testsvc::PngBytes(20, 10);
    service->RoutePicture("img/a.png", png);
    service->RoutePicture("img/b.png", "the next picture");
    for (const auto durability : kDurabilities) {
        const QString target = dir.filePath("temp.png");
        ASSERT_TRUE(client.DownloadToFile(Url("img/a.png"), target, nullptr, 0, {}, durability));
        EXPECT_EQ(ReadFile(target), png);
        ASSERT_TRUE(client.DownloadToFile(Url("img/b.png"), target, nullptr, 0, {}, durability));
        EXPECT_EQ(ReadFile(target), "the next picture");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"temp.png"}) << "no temporary file is left";
        QFile::remove(target);
    }
}

TEST_F(HttpClientTest, FailedDownloadLeavesNoFileAndKeepsAnExistingOne)
{
    for (const auto durability : kDurabilities) {
        const QString fresh = dir.filePath("fresh.png");
        EXPECT_FALSE(client.DownloadToFile(Url("img/none.png"), fresh, nullptr, 0, {}, durability));
        EXPECT_FALSE(QFile::exists(fresh));

        const QString existing = dir.filePath("existing.png");
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content");
        file.close();
        EXPECT_FALSE(client.DownloadToFile(Url("img/none.png"), existing, nullptr, 0, {}, durability));
        EXPECT_EQ(ReadFile(existing), "old content");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"existing.png"}) << "no temporary file is left";
        QFile::remove(existing);
    }
}

// A stream that would run for ever: only the cancel can end the call, and it must
// do so promptly, mid-transfer.
TEST_F(HttpClientTest, CancelEndsATransferMidStreamPromptly)
{
    service->Route("img/endless.png", testsvc::Reply(200, "0123456789", "image/png").Stream(4096, 20));
    const QString target = dir.filePath("endless.png");
    const std::function<bool(const std::atomic<bool> &)> calls[] = {
        [&](const std::atomic<bool> &cancel) { return client.DownloadToFile(Url("img/endless.png"), target, &cancel); },
        [&](const std::atomic<bool> &cancel) {
            try {
                client.Get(Url("img/endless.png"), &cancel);
                return true;
            } catch (const plat::EHttpError &) {
                return false;
            }
        },
    };
    for (const auto &call : calls) {
        service->Clear();
        service->Route("img/endless.png", testsvc::Reply(200, "0123456789", "image/png").Stream(4096, 20));
        std::atomic<bool> cancel{false};
        using Clock = std::chrono::steady_clock;
        Clock::time_point cancelled;
        bool midStream = false;
        std::thread canceller([&] {
            // Some of the body is on its way (or the call already ended: then it failed).
            midStream = testsvc::WaitWithoutEvents([&] { return service->StreamedBytes("img/endless.png") >= 8192; });
            cancelled = Clock::now();
            cancel = true;
        });
        EXPECT_FALSE(call(cancel));
        const Clock::time_point returned = Clock::now();
        canceller.join();
        ASSERT_TRUE(midStream) << "the body never began";
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(returned - cancelled).count();
        EXPECT_LT(elapsed, testsvc::WallClockBound(2000)) << "the cancel must end the transfer, not its limits";
        EXPECT_FALSE(QFile::exists(target));
    }
}

// Page fetches and downloads, one after another or side by side, share the client's
// connections: nothing opens a connection while an idle one to the host is open.
TEST_F(HttpClientTest, TransfersReuseTheClientsOpenConnections)
{
    service->Route("page", testsvc::Reply{200, "page"});
    service->RoutePicture("img/a.png", testsvc::PngBytes(10, 10));
    EXPECT_EQ(client.Get(Url("page")), "page");
    EXPECT_TRUE(client.DownloadToFile(Url("img/a.png"), dir.filePath("a.png")));
    EXPECT_EQ(client.Get(Url("page")), "page");
    EXPECT_EQ(service->Connections(), 1) << "one after another: one connection";

    // Three at once (the answers wait, so they overlap) take the open connection and two new ones.
    for (const char *path : {"slow1", "slow2"})
        service->Route(path, testsvc::Reply{200, path}.Delay(300));
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(10, 10), "image/png").Delay(300));
    {
        TEnds ends;
        const plat::TCancelFlag cancel = plat::NewCancelFlag();
        client.StartGet(Url("slow1"), cancel, ends.For(1));
        client.StartGet(Url("slow2"), cancel, ends.For(2));
        client.StartDownload(Url("img/slow.png"), dir.filePath("slow.png"), cancel, ends.For(3));
        ASSERT_TRUE(ends.WaitFor(3));
        for (const auto &[tag, end] : ends.Taken())
            EXPECT_TRUE(end.Ok) << tag;
    }
    EXPECT_EQ(service->Connections(), 3);
    EXPECT_EQ(client.Get(Url("page")), "page");
    EXPECT_TRUE(client.DownloadToFile(Url("img/a.png"), dir.filePath("a.png")));
    EXPECT_EQ(service->Connections(), 3) << "a call after them takes one of their connections";
}

// Each side-by-side transfer ends with its own result; a download that fails (a
// refusal, no web address, a file that cannot be made) leaves no file.
TEST_F(HttpClientTest, SideBySideTransfersEachEndWithTheirOwnResult)
{
    const QByteArray png = testsvc::PngBytes(12, 12, 0x445566);
    service->Route("page", testsvc::Reply{200, "the page"}.Delay(100));
    service->RoutePicture("img/a.png", png);
    service->Route("img/refused.png", testsvc::Reply(404));
    service->Route("missing", testsvc::Reply(404));
    const struct {
        int tag;
        bool ok;
        QString page, file;
    } expected[] = {
        {1, true, "the page", ""},
        {2, false, "", ""},
        {3, true, "", dir.filePath("3.png")},
        {4, false, "", dir.filePath("4.png")},
        {5, false, "", dir.filePath("5.png")},
        {6, false, "", dir.filePath("no/such/folder/6.png")},
    };
    TEnds ends;
    const plat::TCancelFlag cancel = plat::NewCancelFlag();
    client.StartGet(Url("page"), cancel, ends.For(1));
    client.StartGet(Url("missing"), cancel, ends.For(2));
    client.StartDownload(Url("img/a.png"), expected[2].file, cancel, ends.For(3));
    client.StartDownload(Url("img/refused.png"), expected[3].file, cancel, ends.For(4));
    client.StartDownload("'", expected[4].file, cancel, ends.For(5));
    client.StartDownload(Url("img/a.png"), expected[5].file, cancel, ends.For(6));
    ASSERT_TRUE(ends.WaitFor(6));
    std::map<int, plat::THttpClient::TEnd> taken = ends.Taken();
    for (const auto &e : expected) {
        SCOPED_TRACE(e.tag);
        EXPECT_EQ(taken[e.tag].Ok, e.ok);
        EXPECT_EQ(taken[e.tag].Page, e.page);
        if (!e.file.isEmpty()) {
            EXPECT_EQ(QFile::exists(e.file), e.ok);
        }
    }
    EXPECT_EQ(ReadFile(expected[2].file), png);
}

// Endless answers side by side: the cancel stops them all promptly (once the network
// thread is woken) and leaves no file.
TEST_F(HttpClientTest, SideBySideTransfersStopOnCancel)
{
    service->Route("img/endless.png", testsvc::Reply(200, "0123456789", "image/png").Stream(4096, 20));
    service->Route("late", testsvc::Reply(200, "late").Delay(60000));
    TEnds ends;
    const plat::TCancelFlag cancel = plat::NewCancelFlag();
    client.StartDownload(Url("img/endless.png"), dir.filePath("1.png"), cancel, ends.For(1));
    client.StartDownload(Url("img/endless.png"), dir.filePath("2.png"), cancel, ends.For(2));
    client.StartGet(Url("late"), cancel, ends.For(3));
    ASSERT_TRUE(testsvc::WaitWithoutEvents(
        [&] { return service->StreamedBytes("img/endless.png") >= 16384 && service->Hits("late") == 1; }));
    QElapsedTimer stopped;
    stopped.start();
    *cancel = true;
    client.Wake();
    ASSERT_TRUE(ends.WaitFor(3));
    EXPECT_LT(stopped.elapsed(), testsvc::WallClockBound(2000)) << "the cancel must end the transfers, not their limits";
    for (const auto &[tag, end] : ends.Taken())
        EXPECT_FALSE(end.Ok) << tag;
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(HttpClientTest, DownloadsFromSeveralThreadsAtOnce)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(30, 30, 0x112233));
    std::vector<std::thread> threads;
    std::atomic<int> succeeded{0};
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            if (client.DownloadToFile(Url("img/a.png"), dir.filePath(QString("t%1.png").arg(i))))
                ++succeeded;
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(succeeded.load(), 4);
    EXPECT_EQ(client.Get(Url("img/a.png")).isEmpty(), false);
}

// What a dead, stalled or endless server makes of each call, with limits short
// enough for a test: every call fails within its limit and leaves no file.
TEST_F(HttpClientTest, LimitsEndTransfersThatWouldHoldTheCallerForEver)
{
    // libcurl samples the speed at whole seconds of the clock: a floor kept for a
    // single second can trip before the first sample after the first bytes.
    const plat::THttpLimits limits{.ConnectTimeoutSeconds = 1,
                                   .LowSpeedLimitBytes = 1024,
                                   .LowSpeedTimeSeconds = 2,
                                   .PageTimeoutSeconds = 3,
                                   .DownloadTimeoutSeconds = 3,
                                   .MaxPageBytes = 64 * 1024,
                                   .MaxDownloadBytes = 256 * 1024};
    plat::THttpClient limited(service->CaFile(), limits);
    limited.Request = client.Request;
    const testsvc::SilentServer silent;
    struct Case {
        const char *what;
        QString url;
        testsvc::Reply reply;
        qint64 minMs, maxMs;
    } const cases[] = {
        // 10 bytes a second, for ever: the low-speed floor.
        {"trickle", Url("slow"), testsvc::Reply(200, "<html>").Stream(2, 200), 1900, 4000},
        // 20 KB a second, for ever, inside both caps for 3 s: the overall limit.
        {"steady", Url("steady"), testsvc::Reply(200, "<html>").Stream(2048, 100), 2900, 6000},
        // As fast as it goes, for ever: the size caps.
        {"endless", Url("endless"), testsvc::Reply(200, "<html>").Stream(32 * 1024, 0), 0, 3000},
        // Takes the connection, never answers: the connect (and TLS handshake) limit.
        {"silent", silent.BaseUrl() + "abc123", testsvc::Reply(), 900, 4000},
    };
    for (const Case &c : cases) {
        const QString path = QUrl(c.url).path().mid(1);
        service->Route(path, c.reply);
        const QString file = dir.filePath("limited.png");
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(limited.Get(c.url), plat::EHttpError) << c.what;
        EXPECT_GE(timer.elapsed(), c.minMs) << c.what;
        EXPECT_LT(timer.elapsed(), testsvc::WallClockBound(c.maxMs)) << c.what;
        timer.restart();
        EXPECT_FALSE(limited.DownloadToFile(c.url, file)) << c.what;
        EXPECT_GE(timer.elapsed(), c.minMs) << c.what;
        EXPECT_LT(timer.elapsed(), testsvc::WallClockBound(c.maxMs)) << c.what;
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << c.what << ": no file is left";
    }
}

TEST_F(HttpClientTest, ADownloadKeepsToTheCallersSizeCap)
{
    service->RoutePicture("img/a.png", QByteArray(2000, 'p'));
    const QString target = dir.filePath("a.png");
    EXPECT_FALSE(client.DownloadToFile(Url("img/a.png"), target, nullptr, 1999));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(client.DownloadToFile(Url("img/a.png"), target, nullptr, 2000));
    EXPECT_EQ(QFileInfo(target).size(), 2000);
    // Streamed, the length is not announced: the cap is counted as the body comes.
    service->Route("img/s.png", testsvc::Reply(200, "p", "image/png").Stream(500, 0, 2500));
    EXPECT_FALSE(client.DownloadToFile(Url("img/s.png"), target, nullptr, 2000));
    EXPECT_EQ(QFileInfo(target).size(), 2000) << "the earlier file stays untouched";
}

} // namespace

namespace {

// A server that accepts the request but sends nothing must not hold the caller:
// the low-speed abort ends both calls with a failure.
TEST_F(HttpClientTest, AStalledServerEndsTheCallWithAFailure)
{
    plat::THttpLimits limits;
    limits.LowSpeedTimeSeconds = 1;
    plat::THttpClient impatient(service->CaFile(), limits);
    service->Route("stalled", testsvc::Reply(200, "late").Delay(4000));
    EXPECT_THROW(impatient.Get(Url("stalled")), plat::EHttpError);
    const QString file = dir.filePath("stalled.png");
    EXPECT_FALSE(impatient.DownloadToFile(Url("stalled"), file));
    EXPECT_FALSE(QFile::exists(file));
}

// The test service ends an answer it still delays as soon as it stops, so a test
// that is done never waits for its slow routes.
TEST(TestServiceStop, EndsADelayedAnswerAtOnce)
{
    auto slow = std::make_unique<testsvc::TestHttpsService>();
    ASSERT_TRUE(slow->Running());
    slow->Route("late", testsvc::Reply(200, "late").Delay(60000));
    plat::THttpClient caller(slow->CaFile());
    const QString url = slow->BaseUrl() + "late";
    bool answered = true;
    std::thread call([&] {
        try {
            caller.Get(url);
        } catch (const plat::EHttpError &) {
            answered = false;
        }
    });
    const bool asked = testsvc::WaitWithoutEvents([&] { return slow->Hits("late") > 0; });
    QElapsedTimer stopping;
    stopping.start();
    slow.reset();
    // The stop still waits for the kept-alive connection's idle limit, never for the delay.
    EXPECT_LT(stopping.elapsed(), testsvc::WallClockBound(10000)) << "the stop waited for the delay";
    call.join();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(answered) << "the delayed answer was sent anyway";
}

} // namespace
