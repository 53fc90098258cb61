// Work queued for after the first frame waits for the window's first paint and runs
// once, whatever is painted later.
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "app/FirstFrame.h"

namespace {

class TPaintCount : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace

TEST(FirstFrameTest, WorkRunsOnceAfterTheFirstPaint)
{
    QWidget window;
    window.resize(120, 80);
    TPaintCount count;
    window.installEventFilter(&count);
    int runs = 0;
    int paintsBeforeWork = 0;
    current::AfterFirstFrame(&window, [&] {
        ++runs;
        paintsBeforeWork = count.Paints;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "a hidden window paints nothing";
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
    EXPECT_GE(paintsBeforeWork, 1);
    window.repaint();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GE(count.Paints, 2);
    EXPECT_EQ(runs, 1);
}
