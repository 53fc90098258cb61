// The slideshow as a desktop shows it (tests/desktop/DesktopFixture.h). The show's
// window is full screen for the window manager with the grid as with a single
// picture, and after the show it has its frame back, in the normal state at its
// normal size.
#include <QScreen>

#include "tests/desktop/DesktopFixture.h"

using namespace current;

namespace {

const QString kFullScreen = QStringLiteral("_NET_WM_STATE_FULLSCREEN");
const QString kMaximised = QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT");

// Runs the real window under a window manager and compares what the manager reports with the
// widget geometry.
class SlideshowOnTheDesktop : public DesktopTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the service used below belongs to its set-up.
        DesktopTest::SetUp();
        service->RoutePicture("img/a.png", testsvc::PngBytes(16, 12, 0x2080C0));
        ServeEveryPage("img/a.png");
    }

    void TearDown() override
    {
        // Matters when a failed assertion left a test in the middle of a show. After a complete
        // run form is already reset and this is skipped.
        if (form && slideshow)
            Handle([&] { form->SwitchSlideshow(true); });
        DesktopTest::TearDown();
    }

    QStringList State() const { return x11test::NetWmState(form->winId()); }

    // Framed by the window manager (and maximised by it when asked).
    bool Managed(bool maximised) const
    {
        // A frame makes frameGeometry larger than geometry; until the window manager has added one
        // the two are equal. The maximised state must match exactly, so false also demands that it
        // is absent.
        return form->frameGeometry() != form->geometry() && State().contains(kMaximised) == maximised;
    }
};

TEST_F(SlideshowOnTheDesktop, BothViewsCoverTheScreenAndTheWindowComesBackAfterTheShow)
{
    const struct {
        const char *name;
        bool grid, maximised;
    } cases[] = {
        {"single picture", false, false},
        {"grid", true, false},
        {"grid from a maximised window", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 &w = Open();
        w.MultiView->setChecked(c.grid);
        c.maximised ? w.showMaximized() : w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kFirstExposeMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Managed(c.maximised); }, kWindowManagerWaitMs))
            << State().join(' ').toStdString();
        // For a maximised window this is the geometry it would return to, not the one it has now.
        // It is taken before the show, as the value to compare with afterwards.
        const QRect normal = w.normalGeometry();
        const QRect screen = w.screen()->geometry();

        ASSERT_TRUE(StartShow("30"));
        ASSERT_TRUE(slideshow);
        // The state and the size can arrive in separate events, so both are awaited together.
        EXPECT_TRUE(QTest::qWaitFor([&] { return State().contains(kFullScreen) && w.geometry() == screen; },
                                    kWindowManagerWaitMs))
            << State().join(' ').toStdString() << " at " << w.geometry().width() << "x" << w.geometry().height();
        EXPECT_EQ(w.frameGeometry(), w.geometry()) << "no frame";
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.hold->geometry() == w.rect(); }, kWindowManagerWaitMs));
        QWidget *pictures = c.grid ? static_cast<QWidget *>(w.MultiViewList) : w.imgd;
        EXPECT_FALSE(pictures->isHidden());
        EXPECT_EQ(pictures->size(), w.iholdaa->size()) << "the pictures fill the screen";
        ASSERT_TRUE(WaitIdle());

        // Each view ends the show by a click on its own picture: a cell of the grid, or the single
        // image.
        c.grid ? Act([&] { return w.MultVClick(w.MultV[1]); }) : Handle([&] { w.imgdClick(); });
        EXPECT_FALSE(slideshow);
        // Managed(false) holds for all three cases: even the show started from a maximised window
        // ends in the normal state, at the normal geometry.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Managed(false) && !State().contains(kFullScreen) && w.geometry() == normal; },
                                    kWindowManagerWaitMs))
            << State().join(' ').toStdString() << " at " << w.geometry().x() << "," << w.geometry().y() << " "
            << w.geometry().width() << "x" << w.geometry().height() << " normal " << normal.x() << "," << normal.y();
        // Destroys the window so that the next case opens a fresh one.
        form.reset();
    }
}

} // namespace
