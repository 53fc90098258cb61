// The main window while a page fetch holds it: it repaints, and a close by signal
// ends the fetch promptly with the lists saved.
#include <QElapsedTimer>
#include <QTimer>

#include <csignal>

#include "viewer/SignalCloser.h"
#include "tests/viewer/ViewerFixture.h"
#include "tests/support/TestTiming.h"

using namespace current;

namespace {

// Against a page that trickles and a server that never answers, the window keeps
// repainting while Generate waits for the page, and SIGTERM closes it promptly
// with the lists saved.
class BlockedFetch : public ViewerTest {};

TEST_F(BlockedFetch, TheWindowRepaintsAndASigtermClosesItWithTheListsSaved)
{
    const testsvc::SilentServer silent;
    const QString bases[] = {service->BaseUrl(), silent.BaseUrl()};
    service->SetPageFallback([](const QString &) { return testsvc::Reply(200, "<html>").Stream(2, 500); });
    for (const QString &base : bases) {
        QFile::remove(Folder() + "history.dat"); // each case starts from its own list
        TForm1 &w = Open(glim::TViewerSettings{base, service->CaFile()});
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.itemhistory->addItem("old123");
        const glim::TSignalCloser closer(&w);
        int paints = 0;
        struct PaintCount : QObject {
            int &count;
            explicit PaintCount(int &c) : count(c) {}
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } counter(paints);
        w.imgd->installEventFilter(&counter);
        QElapsedTimer sinceSignal;
        QTimer::singleShot(300, [&] { w.imgd->update(); });
        QTimer::singleShot(600, [&] {
            sinceSignal.start();
            ::raise(SIGTERM);
        });
        const bool ended = Act([&] { return w.GenerateNew(); });
        EXPECT_FALSE(ended) << "the cancelled fetch ends Generate quietly";
        EXPECT_TRUE(sinceSignal.isValid()) << base.toStdString();
        EXPECT_LT(sinceSignal.elapsed(), testsvc::WallClockBound(2000)) << base.toStdString();
        EXPECT_GT(paints, 0) << "the window repaints while the page is fetched";
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(FileBytes("history.dat"), "old123\r\n") << "saved, without the code of the cancelled fetch";
        w.imgd->removeEventFilter(&counter);
        form.reset();
    }
}

} // namespace
