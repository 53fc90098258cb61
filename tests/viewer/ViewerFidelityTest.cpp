// The window against details that are easy to get slightly wrong: the look at
// start on a dark desktop, the Generate chained from a failed load, marker names
// taken by folders, the panel after a failed close, the minimum size, the loading
// state, every button's place and the idle reset of the pointer count.
#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include "platform/ModalResult.h"
#include "platform/StyleManager.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

// What the application looks like: its style and the colours of its palette.
struct TLook {
    QString Style;
    QList<QRgb> Colours;
    bool operator==(const TLook &) const = default;
};

TLook CurrentLook()
{
    TLook look{QApplication::style()->name(), {}};
    const QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
                            QPalette::ButtonText, QPalette::Highlight})
        look.Colours.append(palette.color(role).rgb());
    return look;
}

TEST_F(ViewerTest, OnADarkDesktopTheLightLookAtStartIsTheLookAfterTwoToggles)
{
    // A dark desktop: its own style and a dark palette before the window exists.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QPalette desktop;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        desktop.setColor(role, QColor(0x20, 0x20, 0x20));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        desktop.setColor(role, Qt::white);
    QApplication::setPalette(desktop);

    TForm1 &w = Open();
    const TLook atStart = CurrentLook();
    EXPECT_FALSE(dark);
    EXPECT_EQ(w.BtTheme->Text(), QString::fromUtf16(u"\u263D\uFE0E")) << "the design text until the first toggle";
    w.BtThemeClick();
    w.BtThemeClick();
    EXPECT_FALSE(dark);
    EXPECT_EQ(atStart, CurrentLook());
    EXPECT_EQ(atStart.Colours.first(), QColor(0xF0, 0xF0, 0xF0).rgb()) << "clBtnFace of the light look";
}

// A failed load with "Generate new on error" runs the next Generate inside its
// completion step: its connection dialog opens while the loader still waits for
// that step, and the loader takes the next request only after it, whichever way
// the dialog is answered.
TEST_F(ViewerTest, TheChainedGenerateRunsInsideTheCompletionOfTheFailedLoad)
{
    service->RoutePicture("img/good.png", testsvc::PngBytes(6, 4));
    const QString good = PictureUrl("img/good.png");
    const QString missing = PictureUrl("img/missing.png");
    struct Case {
        const char *caption;
        int history;  // codes recorded
        bool shown;   // a picture ends up on show
    } const cases[] = {{"Retry", 2, true}, {"Ok", 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        service->Clear();
        service->RoutePicture("img/good.png", testsvc::PngBytes(6, 4));
        std::atomic<int> pages{0};
        // Page 1 names a missing picture, pages 2 to 6 fail, later pages are good.
        service->SetPageFallback([&pages, good, missing](const QString &) {
            const int page = ++pages;
            if (page == 1)
                return testsvc::Reply(200, testsvc::PageFor(missing));
            return page <= 6 ? testsvc::Reply(500, "down") : testsvc::Reply(200, testsvc::PageFor(good));
        });
        TForm1 &w = Open();
        w.GenNewOnError->setChecked(true);
        bool insideCompletion = false;
        AnswerByPressing(c.caption, [&](QWidget *) {
            insideCompletion = w.BusyState().Busy() && !testsvc::TLoaderProbe::Busy(w) && w.itemhistory->count() == 1;
        });
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answerer.Seen() == 1; }, 20000));
        ASSERT_TRUE(WaitIdle());
        EXPECT_TRUE(insideCompletion) << "the dialog opens inside the completion's action, which keeps the window busy";
        EXPECT_EQ(w.itemhistory->count(), c.history);
        EXPECT_EQ(Shown() != nullptr, c.shown);
        EXPECT_EQ(w.InfoPn->isHidden(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(w.TipIn->text(), "File not avalabile on server.") << "the failure stays on show";
        }
        EXPECT_TRUE(w.BtGen->isEnabled());
        EXPECT_TRUE(reports.isEmpty());
        form.reset();
    }
}

// Only a file counts as a marker or a list; a folder of that name is absent, so
// it neither turns a setting on nor makes a close fail while the setting is off.
TEST_F(ViewerTest, FoldersNamedLikeMarkersCountAsAbsent)
{
    const QStringList markers = {"dark.dat", "gennewonerror.dat", "skipseen.dat", "multiview.dat"};
    for (const QString &marker : markers)
        ASSERT_TRUE(QDir().mkpath(Folder() + marker));
    TForm1 &w = Open();
    EXPECT_FALSE(dark);
    EXPECT_EQ(plat::TStyleManager::ActiveStyleName(), "Windows");
    EXPECT_FALSE(w.GenNewOnError->isChecked());
    EXPECT_FALSE(w.SkipSeen->isChecked());
    EXPECT_FALSE(w.MultiView->isChecked());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(reports.isEmpty());
    for (const QString &marker : markers)
        EXPECT_TRUE(QFileInfo(Folder() + marker).isDir()) << marker.toStdString();
}

TEST_F(ViewerTest, AFolderNamedLikeAListIsNotReadButBlocksItsWrite)
{
    ASSERT_TRUE(QDir().mkpath(Folder() + "history.dat"));
    WriteFile("favlist.dat", "fav001\r\n");
    TForm1 &w = Open();
    EXPECT_TRUE(reports.isEmpty()) << "an absent list is no error";
    EXPECT_EQ(w.itemhistory->count(), 0);
    EXPECT_EQ(w.favlist->count(), 1);
    w.show();
    EXPECT_FALSE(w.close()) << "the list must be written where the folder is";
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("history.dat"));
}

// A close that fails while a load runs cancels the load; the information panel
// then shows again what it showed before that load.
TEST_F(ViewerTest, AFailedCloseDuringALoadPutsTheInformationPanelBack)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(5, 5));
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(30, 30), "image/png").Delay(3000));
    struct Case {
        const char *name;
        const char *before; // picture loaded before the slow one, or none
        bool panelShown;
        QString tip;
    } const cases[] = {
        {"fresh start", nullptr, true, "Press \"generate\" to find a new image"},
        {"after a picture", "img/a.png", false, "Loading a random Image..."},
        {"after a failure", "img/none.png", true, "File not avalabile on server."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 &w = Open();
        w.show();
        if (c.before != nullptr) {
            ServeEveryPage(c.before);
            ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
            ASSERT_TRUE(WaitIdle());
        }
        const bool inf = w.Inf->isVisible(), exx = w.exx->isVisible(), err = w.err->isVisible();
        const int frame = w.InfoPn->frameStyle();
        ServeEveryPage("img/slow.png");
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return service->Hits("img/slow.png") > 0; }, 5000));
        QDir().mkpath(Folder() + "history.dat/blocker");
        EXPECT_FALSE(w.close());
        EXPECT_EQ(w.InfoPn->isVisible(), c.panelShown);
        if (c.panelShown) {
            EXPECT_EQ(w.TipIn->text(), c.tip);
        }
        EXPECT_EQ(w.Inf->isVisible(), inf);
        EXPECT_EQ(w.exx->isVisible(), exx);
        EXPECT_EQ(w.err->isVisible(), err);
        EXPECT_EQ(w.InfoPn->frameStyle(), frame);
        EXPECT_TRUE(w.Stat->isHidden());
        EXPECT_TRUE(w.BtGen->isEnabled());
        QDir(Folder() + "history.dat").removeRecursively();
        reports.clear();
        form.reset();
    }
}

// The same for a close that fails while the six-picture grid fills.
TEST_F(ViewerTest, AFailedCloseDuringAGridFillPutsTheInformationPanelBack)
{
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(30, 30), "image/png").Delay(3000));
    ServeEveryPage("img/slow.png");
    TForm1 &w = Open();
    w.show();
    w.MultiView->setChecked(true);
    // Outside the window, so it runs while the fill waits for its first download.
    QTimer poll;
    bool closed = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (closed || service->Hits("img/slow.png") == 0)
            return;
        closed = true;
        QDir().mkpath(Folder() + "history.dat/blocker");
        EXPECT_FALSE(w.close());
    });
    poll.start(5);
    EXPECT_FALSE(Act([&] { return w.GenerateNew(); })) << "the close cancels the fill";
    ASSERT_TRUE(closed);
    EXPECT_TRUE(w.InfoPn->isVisible());
    EXPECT_TRUE(w.Inf->isVisible());
    EXPECT_EQ(w.TipIn->text(), "Press \"generate\" to find a new image");
    EXPECT_TRUE(w.Stat->isHidden());
    EXPECT_TRUE(w.BtGen->isEnabled());
}

// The smallest the window gets, frame included, is 750 x 400.
TEST_F(ViewerTest, TheWindowIsNoSmallerThan750By400Outside)
{
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.resize(100, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.frameGeometry().size() == QSize(750, 400); }, 2000))
        << w.frameGeometry().width() << " x " << w.frameGeometry().height();
}

// While a slow picture downloads, the window shows the loading state.
TEST_F(ViewerTest, WhileAPictureDownloadsTheWindowShowsTheLoadingState)
{
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(8, 8), "image/png").Delay(3000));
    ServeEveryPage("img/slow.png");
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Hits("img/slow.png") > 0; }, 5000));
    ASSERT_TRUE(testsvc::TLoaderProbe::Busy(w)) << "the picture is still on its way";
    EXPECT_TRUE(w.InfoPn->isVisible());
    EXPECT_EQ(w.InfoPn->frameStyle(), QFrame::Panel | QFrame::Plain) << "a flat bevel";
    EXPECT_EQ(w.TipIn->text(), "Loading a random Image...");
    EXPECT_TRUE(w.Stat->isVisible());
    EXPECT_TRUE(w.Inf->isHidden() && w.err->isHidden() && w.exx->isHidden());
    EXPECT_FALSE(w.BtGen->isEnabled());
    EXPECT_TRUE(w.BtReload->isEnabled() && w.BtWeb->isEnabled() && w.BtCopy->isEnabled());
    EXPECT_EQ(w.InfoPn->pos(), QPoint(w.iholdaa->width() / 2 - 263 / 2, w.iholdaa->height() / 2 - 59 / 2));
}

// Every button of the window at its design place, and at the same distance from
// its corner after a resize.
TEST_F(ViewerTest, EveryButtonStartsAtItsPlaceAndKeepsItsCorner)
{
    TForm1 &w = Open();
    const struct {
        lumo::TButtonBase *TForm1::*button;
        QRect place;
        bool right; // anchored bottom-right, else bottom-left
    } places[] = {
        {&TForm1::BtGen, {20, 390, 205, 40}, false},      {&TForm1::BtClear, {231, 390, 141, 40}, false},
        {&TForm1::BtSave, {364, 390, 121, 40}, false},    {&TForm1::BtReload, {491, 390, 90, 40}, false},
        {&TForm1::BtExit, {741, 390, 101, 40}, true},     {&TForm1::BtHistory, {19, 341, 106, 40}, false},
        {&TForm1::BtFavorites, {131, 341, 117, 40}, false}, {&TForm1::FavBT, {243, 341, 48, 40}, false},
        {&TForm1::BtTheme, {300, 341, 48, 40}, false},    {&TForm1::Back, {357, 341, 42, 40}, false},
        {&TForm1::Next, {395, 341, 42, 40}, false},       {&TForm1::BtWeb, {443, 341, 42, 40}, false},
        {&TForm1::BtCopy, {491, 341, 42, 40}, false},     {&TForm1::BtSettings, {539, 341, 42, 40}, false},
        {&TForm1::BtAbout, {741, 344, 101, 40}, true},
    };
    ASSERT_EQ(w.size(), QSize(862, 438));
    for (const auto &p : places)
        EXPECT_EQ((w.*p.button)->geometry(), p.place) << (w.*p.button)->objectName().toStdString();
    w.show();
    w.resize(862 + 100, 438 + 50);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.BtExit->x() == 741 + 100; }, 2000)) << "laid out";
    for (const auto &p : places)
        EXPECT_EQ((w.*p.button)->geometry(), p.place.translated(p.right ? 100 : 0, 50))
            << (w.*p.button)->objectName().toStdString();
}

// The housekeeping timer sets movecount back to 0 once more than 5 whole seconds
// passed without input, read from the idle clock.
TEST_F(ViewerTest, MoveCountGoesBackToZeroAfterMoreThanFiveIdleSeconds)
{
    uint32_t now = 100000, lastInput = now;
    environment.TickCount = [&] { return now; };
    environment.LastInputTick = [&] { return lastInput; };
    TForm1 &w = Open();
    w.show();
    QSignalSpy ticks(w.Timer1, &QTimer::timeout);
    const struct {
        uint32_t idleMs;
        bool reset;
    } cases[] = {{0, false}, {5000, false}, {5999, false}, {6000, true}, {60000, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.idleMs);
        movecount = 7;
        lastInput = now - c.idleMs;
        if (c.reset) {
            EXPECT_TRUE(QTest::qWaitFor([] { return movecount == 0; }, 2000));
        } else {
            ticks.clear();
            ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, 2000));
            EXPECT_EQ(movecount, 7);
        }
    }
    form.reset();
}

} // namespace
