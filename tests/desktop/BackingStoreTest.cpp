// The window's X11 buffer made and mapped ahead of the first paint: its pages are
// in memory before anything is drawn, and the first paint still reaches the screen.
// Runs under its own X server (xvfb-run), on the X11 platform.
#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "platform/PrefaultedImage.h"

namespace {

// The share of the window buffer's pages that are in memory.
double ResidentShare(QWidget &window)
{
    const auto *image = dynamic_cast<const QImage *>(window.backingStore()->paintDevice());
    if (image == nullptr)
        return -1;
    const auto page = uintptr_t(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(image->constBits()) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(image->constBits()) + uintptr_t(image->sizeInBytes());
    std::vector<unsigned char> resident((end - start + page - 1) / page);
    if (::mincore(reinterpret_cast<void *>(start), end - start, resident.data()) != 0)
        return -1;
    size_t in = 0;
    for (const unsigned char flag : resident)
        in += flag & 1;
    return double(in) / double(resident.size());
}

class TRedWindow : public QWidget {
public:
    TRedWindow()
    {
        resize(300, 200);
        setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::red);
        setPalette(palette);
    }
};

} // namespace

TEST(BackingStoreTest, TheBufferIsInMemoryBeforeTheFirstPaintAndThePaintReachesTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TRedWindow window;
    window.show();
    plat::PrefaultBackingStore(window);
    EXPECT_EQ(window.backingStore()->size(), window.size());
    EXPECT_EQ(ResidentShare(window), 1.0);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The first paint's flush reaches the server within a few event-loop passes.
    QColor centre;
    const bool painted = QTest::qWaitFor(
        [&] {
            const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
            centre = shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
            return centre == QColor(Qt::red);
        },
        10000);
    EXPECT_TRUE(painted) << "the centre of the window on the screen is " << centre.name().toStdString();
}

// Without it, the buffer only comes at the first paint: what the test above
// checks could not be seen by chance.
TEST(BackingStoreTest, WithoutItTheBufferWaitsForTheFirstPaint)
{
    TRedWindow window;
    window.show();
    EXPECT_NE(window.backingStore()->size(), window.size());
}
