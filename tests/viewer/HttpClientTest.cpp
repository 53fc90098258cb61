// The libcurl client against the loopback HTTPS test service.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include "platform/HttpClient.h"
#include "tests/support/ServiceTest.h"

namespace {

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

TEST_F(HttpClientTest, DownloadWritesTheBodyIntoTheFile)
{
    const QByteArray png = testsvc::PngBytes(20, 10);
    service->RoutePicture("img/a.png", png);
    const QString target = dir.filePath("temp.png");
    ASSERT_TRUE(client.DownloadToFile(Url("img/a.png"), target));
    EXPECT_EQ(ReadFile(target), png);
}

TEST_F(HttpClientTest, FailedDownloadLeavesNoFileAndKeepsAnExistingOne)
{
    const QString fresh = dir.filePath("fresh.png");
    EXPECT_FALSE(client.DownloadToFile(Url("img/none.png"), fresh));
    EXPECT_FALSE(QFile::exists(fresh));

    const QString existing = dir.filePath("existing.png");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old content");
    file.close();
    EXPECT_FALSE(client.DownloadToFile(Url("img/none.png"), existing));
    EXPECT_EQ(ReadFile(existing), "old content");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left behind";
}

TEST_F(HttpClientTest, CancelledDownloadStopsAndLeavesNoFile)
{
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(4, 4), "image/png").Delay(3000));
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    const QString target = dir.filePath("slow.png");
    EXPECT_FALSE(client.DownloadToFile(Url("img/slow.png"), target, &cancel));
    canceller.join();
    EXPECT_FALSE(QFile::exists(target));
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

} // namespace
