// The main window end to end: first start, Generate and Reload, the four load
// outcomes, the connection dialog, the newest-request policy, the look toggle.
#include <QSignalSpy>

#include "viewer/ImageService.h"
#include "app/about/About_u.h"
#include "platform/ModalResult.h"
#include "platform/StyleManager.h"
#include "tests/platform/PngFixtures.h"
#include "tests/support/TestTiming.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;


namespace {

// Also compared after failed fetches and after a grid reload, where finding this text unchanged
// shows that the information panel was never given a load's outcome.
const QString kTipStart = QStringLiteral("Press \"generate\" to find a new image");

// Pins down the state the other tests take for granted: all buttons that need a loaded code are
// off, and the information panel shows its first symbol and tip.
TEST_F(ViewerTest, FirstStartShowsTheStartStateAndCreatesTheEmptyDataFolder)
{
    TForm1 &w = Open();
    EXPECT_EQ(w.windowTitle(), "Glimmora From 127.0.0.1");
    EXPECT_EQ(w.size(), QSize(862, 438));
    EXPECT_FALSE(w.GenNewOnError->isChecked());
    EXPECT_FALSE(w.SkipSeen->isChecked());
    EXPECT_FALSE(w.MultiView->isChecked());
    EXPECT_EQ(w.itemhistory->count(), 0);
    EXPECT_EQ(w.favlist->count(), 0);
    for (QWidget *off : std::initializer_list<QWidget *>{w.Back, w.BtWeb, w.BtCopy, w.BtReload})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(w.BtGen->isEnabled());
    EXPECT_FALSE(w.InfoPn->isHidden());
    EXPECT_FALSE(w.Inf->isHidden());
    EXPECT_TRUE(w.err->isHidden() && w.exx->isHidden() && w.Stat->isHidden());
    EXPECT_EQ(w.TipIn->text(), kTipStart);
    EXPECT_EQ(w.BtTheme->Text(), QString::fromUtf16(u"\u263D\uFE0E"));
    EXPECT_EQ(w.BtReload->toolTip(), "Reload Image");
    // The path ends in its dot because the picture's extension is added per load: a PNG ends up as
    // temp.png in the same folder.
    EXPECT_EQ(tempstore, Folder() + "temp.");
    EXPECT_TRUE(QDir(Folder()).exists());
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
    // The collection holds one entry before any load, a placeholder at index 0. A loaded picture
    // is therefore looked up at index 1, and a count of 1 means that nothing has arrived.
    EXPECT_EQ(w.ImgColect.Count(), 1);
    EXPECT_TRUE(reports.isEmpty());
}

// The captions, hints and fonts of the buttons as the window starts.
TEST_F(ViewerTest, ButtonsStartWithTheirCaptionsHintsAndFonts)
{
    TForm1 &w = Open();
    // One row per button, so a changed caption, hint or font shows up as a single failing row. The
    // trace joins caption and hint because some captions are empty and would not identify the row
    // alone.
    const struct {
        lumo::TButtonBase *button;
        QString text;
        QString hint;
        QString font;
        int height;
        bool bold;
    } cases[] = {
        {w.BtGen, "Generate new image", "", "Segoe UI Semibold", -16, false},
        {w.BtClear, "Clear Image", "", "Segoe UI Semibold", -16, false},
        {w.BtSave, "Save", "", "Segoe UI Semibold", -16, false},
        {w.BtReload, "Reload", "Reload Image", "Segoe UI Semibold", -16, false},
        {w.BtExit, "Exit", "", "Segoe UI Semibold", -16, false},
        {w.BtHistory, "History", "", "Segoe UI Semibold", -16, false},
        {w.BtFavorites, "Favorites", "", "Segoe UI Semibold", -16, false},
        {w.FavBT, QString::fromUtf16(u"\U0001F31F"), "Add to favorites", "Segoe UI Semibold", -21, false},
        {w.BtTheme, QString::fromUtf16(u"\u263D\uFE0E"), "Toggle dark theme", "Segoe UI Semibold", -21, true},
        {w.Back, "", "Previous", "Segoe UI Semibold", -16, false},
        {w.Next, "", "Next", "Segoe UI Semibold", -16, false},
        {w.BtWeb, QString::fromUtf16(u"\U0001F310"), "Open image in browser", "Segoe UI Semibold", -16, false},
        {w.BtCopy, QString(QChar(0xE8C8)), "Copy Url", "Segoe Fluent Icons", -16, false},
        {w.BtSettings, QString(QChar(0xE713)), "Settings", "Segoe Fluent Icons", -16, false},
        {w.BtAbout, "About", "", "Segoe UI Semibold", -16, false},
        {w.CloseHist, "X", "", "Segoe UI Semibold", -16, false},
        {w.CButton1, "Start Slideshow", "", "Segoe UI Semibold", -16, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.hint.toStdString());
        EXPECT_EQ(c.button->Text(), c.text);
        EXPECT_EQ(c.button->toolTip(), c.hint);
        EXPECT_EQ(c.button->Font().Name, c.font);
        EXPECT_EQ(c.button->Font().Height, c.height);
        EXPECT_EQ(c.button->Font().Bold, c.bold);
    }
    // The star and the moon are yellow until their first recolouring, orange when pressed.
    for (lumo::TButtonBase *star : {w.FavBT, w.BtTheme}) {
        // Colours are written blue, green, red from the high byte down: 0x00FFFF has no blue and
        // full green and red, which is yellow, and 0x4080FF is red FF, green 80, blue 40, an
        // orange.
        EXPECT_EQ(star->TextColors()->Leave(), 0x00FFFF);
        EXPECT_EQ(star->TextColors()->Enter(), 0x00FFFF);
        EXPECT_EQ(star->TextColors()->Down(), 0x4080FF);
    }
}

// Follows one Generate from the click to the drawn pixels. The page is fetched first and its code
// goes into the history, then the picture loads, so the two stages are checked separately.
TEST_F(ViewerTest, GenerateShowsThePictureAndRecordsTheCode)
{
    // The 300 ms delay keeps the picture load running after the page has come. Without it the load
    // could end before the check that Generate is disabled, and that check would fail by chance.
    service->Route("img/a.png", testsvc::Reply(200, testsvc::PngBytes(40, 30, 0xFF0000), "image/png").Delay(300));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    w.show();
    QTest::mouseClick(w.BtGen, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.itemhistory->count() == 1; }, 5000)) << "the page came";
    EXPECT_FALSE(w.BtGen->isEnabled()) << "Generate is off while the load runs";
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(w.ImgColect.At(1)->Name, "test");
    EXPECT_EQ(Shown()->size(), QSize(40, 30));
    EXPECT_TRUE(w.InfoPn->isHidden());
    EXPECT_TRUE(w.Stat->isHidden());
    ASSERT_EQ(History(), QStringList{currentid});
    EXPECT_EQ(currentid.size(), 6);
    // The service counts requests by path, and a page's path is the code itself, so one hit means
    // the page was fetched exactly once.
    EXPECT_EQ(service->Hits(currentid), 1);
    EXPECT_EQ(service->LastHeader("Accept-Language"), "en");
    EXPECT_EQ(service->LastHeader("User-Agent"), "Mozilla/5.0");
    for (QWidget *on : std::initializer_list<QWidget *>{w.BtGen, w.BtReload, w.BtCopy, w.BtWeb})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    EXPECT_FALSE(w.Back->isEnabled()) << "the only history entry has no predecessor";
    EXPECT_TRUE(QFile::exists(Folder() + "temp.png"));
    // The picture is drawn into imgd with its aspect ratio kept.
    const QRect drawn = w.imgd->PictureRect();
    // The drawn rectangle has whole pixels, so its ratio can miss 40:30 = 1.333 slightly; the
    // tolerance allows for that rounding.
    EXPECT_NEAR(double(drawn.width()) / drawn.height(), 40.0 / 30.0, 0.02);
    EXPECT_TRUE(w.imgd->rect().contains(drawn));
    // The served picture is plain red, so its centre pixel shows that the picture itself was
    // painted and not just the background.
    EXPECT_EQ(w.imgd->grab().toImage().pixelColor(drawn.center()), QColor(Qt::red));
}

TEST_F(ViewerTest, SecondGenerateEnablesBackAndScrollsToTheNewestEntry)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(4, 4));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    // Thirty filler rows, old000 to old029, make the list longer than its view, so the newest
    // entry can be seen only if the list was scrolled. The two Generates then bring the count to
    // 32 and the newest entry to index 31.
    for (int i = 0; i < 30; ++i)
        w.itemhistory->addItem(QString("old%1").arg(i, 3, 10, QChar('0')));
    w.show();
    w.Hist->show();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(w.itemhistory->count(), 32);
    EXPECT_EQ(History().last(), currentid);
    EXPECT_TRUE(w.Back->isEnabled());
    const QRect last = w.itemhistory->visualItemRect(w.itemhistory->item(31));
    EXPECT_TRUE(w.itemhistory->viewport()->rect().contains(last)) << "the newest entry is in view";
}

// The entry is added while the history panel is still hidden, so its place in the view is settled
// only after the panel opens.
TEST_F(ViewerTest, HistoryOpenedAfterAGenerateShowsTheNewEntry)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(4, 4));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    Handle([&] { w.BtThemeClick(); });
    Handle([&] { w.BtHistoryClick(); });
    const auto entry = [&] { return w.itemhistory->visualItemRect(w.itemhistory->item(0)); };
    // Showing the panel lays it out through later events, so the position is polled. The row's
    // rectangle is asked for anew on each try, since an earlier answer would be out of date.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.itemhistory->viewport()->rect().contains(entry()); }, 2000))
        << entry().y() << " in " << w.itemhistory->viewport()->height();
    // The look belongs to the whole application, not to this window, so the second toggle puts it
    // back as the test found it.
    Handle([&] { w.BtThemeClick(); });
}

// One failed load: what the page names, what the service answers there, and what the window must
// show. The test reads the name as well, since a name containing "no marker" selects a page
// without a link.
struct OutcomeCase {
    const char *name;
    QString picturePath;  // what the page links to ("" : a page without the marker)
    // An empty array and no value are different cases: QByteArray() routes a file of zero bytes,
    // which ends as an invalid format, while {} leaves the path unrouted, which ends as missing.
    std::optional<QByteArray> body; // served at picturePath (none: not routed)
    const char *tip;
    bool error;           // err shown (else exx)
    // Whether the 12 x 12 picture loaded before the failure is still on show afterwards.
    bool keepsPrevious;
};

// Each case starts with a picture on show.
TEST_F(ViewerTest, FailedLoadsShowTheirSymbolAndText)
{
    // The first two bodies share nothing but their length of 503 bytes: one is filler, the other a
    // real PNG padded to that size. Both must end as gone, so the size decides even when the
    // content could be decoded.
    const OutcomeCase cases[] = {
        {"gone", "img/gone.png", QByteArray(503, 'z'), "File does not exist or is no longer avalabile.", false, true},
        {"gone (a picture of 503 bytes)", "img/gone503.png", pngfixture::PaddedToSize(testsvc::PngBytes(4, 3), 503),
         "File does not exist or is no longer avalabile.", false, true},
        {"missing (404)", "img/none.png", {}, "File not avalabile on server.", false, false},
        {"missing (no marker)", "", {}, "File not avalabile on server.", false, false},
        {"missing (not a web address)", "file:///etc/hostname.png", {}, "File not avalabile on server.", false, false},
        {"invalid (text file)", "img/text.png", "<html>Error</html>", "Image is of invalid format", true, false},
        {"invalid (empty file)", "img/empty.png", QByteArray(), "Image is of invalid format", true, false},
    };
    service->RoutePicture("img/first.png", testsvc::PngBytes(12, 12));
    TForm1 &w = Open();
    w.show();
    EXPECT_FALSE(w.Inf->pixmap().isNull());
    EXPECT_TRUE(w.err->pixmap().isNull() && w.exx->pixmap().isNull()) << "a symbol is drawn when it first shows";
    for (const OutcomeCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every round loads a good picture first, so that a kept picture and a removed one can be
        // told apart in each case, whatever the case before left behind.
        ServeEveryPage("img/first.png");
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        ASSERT_NE(Shown(), nullptr);
        // Every body goes out as text/html, the padded PNG included, so the expected outcomes hold
        // whatever type the server claims.
        if (c.body)
            service->RoutePicture(c.picturePath, *c.body, "text/html");
        if (QString(c.name).contains("no marker"))
            service->SetPageFallback([](const QString &) { return testsvc::Reply(200, "<html>nothing</html>"); });
        else if (c.picturePath.startsWith("file:"))
            service->SetPageFallback([&c](const QString &) { return testsvc::Reply(200, testsvc::PageFor(c.picturePath)); });
        else
            ServeEveryPage(c.picturePath);
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        EXPECT_FALSE(w.InfoPn->isHidden());
        EXPECT_EQ(w.TipIn->text(), c.tip);
        // The two symbols exclude each other: one flag drives both checks, so showing both or
        // neither fails the case.
        EXPECT_EQ(w.err->isHidden(), !c.error);
        EXPECT_EQ(w.exx->isHidden(), c.error);
        EXPECT_EQ((c.error ? w.err : w.exx)->pixmap().size(), QSize(31, 31)) << "the symbol fills its box";
        EXPECT_TRUE(w.Stat->isHidden());
        EXPECT_TRUE(w.BtGen->isEnabled());
        EXPECT_EQ(Shown() != nullptr, c.keepsPrevious);
        if (c.keepsPrevious) {
            EXPECT_EQ(Shown()->size(), QSize(12, 12));
        }
        // One entry comes from the good picture and one from the failed attempt. The list is then
        // cleared so that the next case counts from zero again.
        EXPECT_EQ(w.itemhistory->count(), 2) << "without Generate new on error no new attempt";
        w.itemhistory->clear();
    }
}

TEST_F(ViewerTest, PicturesOfSeveralFormatsAreShown)
{
    // Qt writes no GIF, so a classic 1 x 1 GIF is served as it is.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;", 43);
    // The JPG and BMP sizes are checked as well as the PNG ones, so each format has to be decoded,
    // not merely accepted. The GIF's length is passed explicitly because its bytes contain zeros,
    // at which a plain string literal would be cut off.
    const struct {
        const char *extension;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {"jpg", testsvc::PictureBytes("JPG", 21, 13), {21, 13}},
        {"gif", gif, {1, 1}},
        {"bmp", testsvc::PictureBytes("BMP", 21, 13), {21, 13}},
        {"png", testsvc::PictureBytes("PNG", 21, 13), {21, 13}},
    };
    TForm1 &w = Open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extension);
        const QString path = QString("img/pic.%1").arg(c.extension);
        // The content type names no real picture format, so the window cannot owe its success to
        // that header.
        service->RoutePicture(path, c.bytes, "image/x");
        ServeEveryPage(path);
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Shown()->size(), c.size);
        EXPECT_TRUE(w.InfoPn->isHidden());
    }
}

// With the box checked, a failed load starts the next Generate by itself. The single call at the
// top of the chain is the only one the test makes.
TEST_F(ViewerTest, GenerateNewOnErrorChainsUntilAPictureLoads)
{
    service->RoutePicture("img/good.png", testsvc::PngBytes(9, 9));
    std::atomic<int> pages{0};
    const QString good = PictureUrl("img/good.png");
    const QString bad = PictureUrl("img/none.png");
    service->SetPageFallback([&, good, bad](const QString &) {
        // The counter is raised before it is compared: pages 1, 2 and 3 link to a picture that is
        // not there and page 4 to the good one. That gives four page requests and four history
        // entries.
        return testsvc::Reply(200, testsvc::PageFor(++pages <= 3 ? bad : good));
    });
    TForm1 &w = Open();
    w.GenNewOnError->setChecked(true);
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.InfoPn->isHidden(); }, 20000));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(pages.load(), 4);
    EXPECT_EQ(w.itemhistory->count(), 4) << "every attempt adds its code";
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->size(), QSize(9, 9));
}

// A failed page fetch is tried five times before the user is asked. Retry starts another round of
// five and Ok gives up, so the two answers lead to 2 x 5 = 10 requests.
TEST_F(ViewerTest, FiveFailedFetchesAskAndRetryStartsFiveMore)
{
    service->SetPageFallback([](const QString &) { return testsvc::Reply(500, "down"); });
    TForm1 &w = Open();
    QStringList drawn;
    // Hooks into the drawing of codes and keeps each one, so the test can compare the number of
    // draws with the number of requests and the last draw with currentid.
    drawCode = [&] { return drawn.emplace_back(glim::DrawRandomCode()); };
    // The answers are used in the order they are given: Retry for the first question, Ok for the
    // second.
    AnswerByPressing("Retry");
    AnswerByPressing("Ok");
    EXPECT_FALSE(Act([&] { return w.GenerateNew(); })) << "OK cancels the action silently";
    EXPECT_EQ(answerer.Seen(), 2);
    EXPECT_EQ(service->TotalHits(), 10);
    EXPECT_EQ(drawn.size(), 10) << "every attempt asks for a fresh code";
    EXPECT_EQ(currentid, drawn.last());
    EXPECT_TRUE(answerer.LastText().contains("A issue occured"));
    EXPECT_TRUE(answerer.LastText().contains("Mabye check your internet connection?"));
    // A code enters the history only after its page was fetched, so ten failed attempts leave the
    // list empty although currentid has changed.
    EXPECT_EQ(w.itemhistory->count(), 0);
    EXPECT_EQ(w.TipIn->text(), kTipStart) << "nothing was loaded";
    EXPECT_FALSE(w.BtReload->isEnabled());
    EXPECT_EQ(currentid.size(), 6) << "the last code tried";
    EXPECT_TRUE(reports.isEmpty()) << "a silent abort reports nothing";
}

TEST_F(ViewerTest, DuringASlideshowFiveFailedFetchesStopTheShowAndOfferOnlyOk)
{
    service->SetPageFallback([](const QString &) { return testsvc::Reply(503, "busy"); });
    TForm1 &w = Open();
    slideshow = true;
    w.ShowTimer->start();
    // Both values are filled in while the message is open. They start at values that fail the
    // checks, so a message that never appears cannot pass for a correct one.
    bool showStoppedBeforeTheMessage = false;
    int buttons = -1;
    AnswerByPressing("Ok", [&](QWidget *modal) {
        // Read here and not after the action, because the order matters: the show must already be
        // stopped while the message waits, or its timer could ask for further pictures behind it.
        showStoppedBeforeTheMessage = !slideshow && !w.ShowTimer->isActive();
        buttons = static_cast<int>(modal->findChildren<lumo::CButton *>().size());
    });
    EXPECT_FALSE(Act([&] { return w.GenerateNew(); }));
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_TRUE(showStoppedBeforeTheMessage);
    EXPECT_TRUE(answerer.LastText().contains("The slideshow has been stopped."));
    EXPECT_EQ(service->TotalHits(), 5);
    EXPECT_EQ(buttons, 1) << "OK only";
}

TEST_F(ViewerTest, AServiceThatRecoversWithinFiveAttemptsNeedsNoDialog)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(5, 5));
    TForm1 &w = Open();
    // The code is put in by hand, both as the current one and as a history entry, so that Reload
    // has something to fetch without a Generate before it.
    w.itemhistory->addItem("abc123");
    currentid = "abc123";
    // Four failures are the most one round can absorb: the fifth and last attempt succeeds, hence
    // five hits and no question.
    service->Route("abc123", testsvc::Reply(200, testsvc::PageFor(PictureUrl("img/a.png"))).FailFirstTimes(4));
    ASSERT_TRUE(Act([&] { return w.BtReloadClick(); }));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(service->Hits("abc123"), 5);
    EXPECT_EQ(answerer.Seen(), 0);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(w.itemhistory->count(), 1) << "Reload does not touch the history";
}

TEST_F(ViewerTest, NotFoundOnReloadCountsAsFailedFetches)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(5, 5));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    const QString code = currentid;
    // From here on this code's own route answers in place of the general page, so the same code
    // that loaded a moment ago now fails.
    service->Route(code, testsvc::Reply(404, "not found"));
    AnswerByPressing("Ok");
    EXPECT_FALSE(Act([&] { return w.BtReloadClick(); }));
    EXPECT_EQ(answerer.Seen(), 1);
    // One hit is left from the Generate and five come from the failed Reload. Reload keeps its
    // code and draws no new one, so all six fall on the same path.
    EXPECT_EQ(service->Hits(code), 1 + 5) << "the same page, asked five times";
    EXPECT_EQ(currentid, code);
    ASSERT_NE(Shown(), nullptr) << "the picture on show stays";
}

TEST_F(ViewerTest, ReloadWithMultiViewCheckedOnlyRepaintsTheGrid)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(5, 5));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    w.itemhistory->addItem("abc123");
    currentid = "abc123";
    w.MultiView->setChecked(true);
    // A page fetch would run inside the handler and a load would be under way at once.
    ASSERT_TRUE(Act([&] { return w.BtReloadClick(); }));
    EXPECT_EQ(service->TotalHits(), 0) << "no page is fetched";
    EXPECT_FALSE(testsvc::TLoaderProbe::Busy(w));
    EXPECT_TRUE(w.BtGen->isEnabled());
    EXPECT_EQ(w.TipIn->text(), kTipStart);
    EXPECT_EQ(w.ImgColect.Count(), 1);
    EXPECT_EQ(History(), QStringList{"abc123"});
}

TEST_F(ViewerTest, ReloadDuringASlowLoadShowsTheReloadedPicture)
{
    // The long delay keeps the first load unfinished while Reload runs, so the second load has to
    // replace it and not just follow it.
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(30, 30), "image/png").Delay(3000));
    service->RoutePicture("img/fast.png", testsvc::PngBytes(16, 8));
    ServeEveryPage("img/slow.png");
    TForm1 &w = Open();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    // Waits until the picture request has reached the service. Reloading earlier could replace a
    // load that had not yet begun its transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Hits("img/slow.png") > 0; }, 5000));
    EXPECT_FALSE(w.BtGen->isEnabled());
    // Reload asks for the same code again, so giving that code another page is enough to make the
    // second load fetch a different picture. The sizes, 30 x 30 and 16 x 8, tell which of the two
    // won.
    service->RoutePage(currentid, PictureUrl("img/fast.png"));
    ASSERT_TRUE(Act([&] { return w.BtReloadClick(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->size(), QSize(16, 8));
    // The worker is idle, so the replaced load can no longer reach the window.
    EXPECT_EQ(testsvc::TLoaderProbe::State(w), testsvc::TLoaderState::Idle);
    EXPECT_TRUE(w.InfoPn->isHidden());
}

TEST_F(ViewerTest, ClosingDuringALoadCancelsItAndDeletesTheTemporaryFile)
{
    service->Route("img/slow.png", testsvc::Reply(200, testsvc::PngBytes(30, 30), "image/png").Delay(3000));
    ServeEveryPage("img/slow.png");
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return service->Hits("img/slow.png") > 0; }, 5000));
    EXPECT_TRUE(w.close());
    // Checked straight after close() with no waiting in between, so the load must have been
    // cancelled by the closing itself and not have run out its three seconds.
    EXPECT_FALSE(testsvc::TLoaderProbe::Busy(w));
    EXPECT_EQ(w.ImgColect.Count(), 1) << "the cancelled load never reached the window";
    EXPECT_FALSE(QFile::exists(Folder() + "temp.png"));
    // The code is saved although its picture never arrived, because it was recorded when the page
    // came. Each line of the file ends in CR LF.
    EXPECT_EQ(FileBytes("history.dat"), currentid.toLatin1() + "\r\n");
}

// Covers the gap between the end of a transfer and the handling of its outcome in the window's
// thread: the window goes away while that outcome is still queued.
TEST_F(ViewerTest, DestroyingTheWindowWhileALoadsOutcomeIsOnItsWayIsSafe)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(6, 6));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    // No event processing here: the transfer ends and its outcome is handed back.
    ASSERT_TRUE(testsvc::WaitWithoutEvents([&] { return QFile::exists(Folder() + "temp.png"); }));
    EXPECT_EQ(w.ImgColect.Count(), 1) << "the completion has not run";
    form.reset();
    // Whatever the destruction left queued runs now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ViewerTest, TheLookToggleSwitchesTheWholeApplicationAndBack)
{
    TForm1 &w = Open();
    // A real click proves that the button is connected; the next two toggles call the handler
    // directly. Three toggles from the light look end in the dark one, passing through light once
    // on the way.
    QTest::mouseClick(w.BtTheme, Qt::LeftButton);
    Handle([&] { w.BtThemeClick(); });
    Handle([&] { w.BtThemeClick(); });
    EXPECT_TRUE(dark);
    EXPECT_EQ(plat::TStyleManager::ActiveStyleName(), "Windows10 Dark");
    EXPECT_EQ(w.BtTheme->Text(), QString(QChar(0x2600)));
    EXPECT_EQ(w.BtTheme->TextColors()->Leave(), 0x00FFFF);
    EXPECT_EQ(w.BtTheme->TextColors()->Enter(), 0xFFFFFF);
    EXPECT_EQ(w.Stat->IndicatorColor(), QColor(Qt::white));
    Handle([&] { w.BtThemeClick(); });
    EXPECT_FALSE(dark);
    EXPECT_EQ(plat::TStyleManager::ActiveStyleName(), "Windows");
    EXPECT_EQ(w.BtTheme->Text(), QString(QChar(0x263D))) << "no variation selector after a toggle";
    EXPECT_EQ(w.BtTheme->TextColors()->Leave(), 0xFFFFFF);
    EXPECT_EQ(w.BtTheme->TextColors()->Enter(), 0x00FFFF);
    EXPECT_EQ(w.Stat->IndicatorColor(), QColor(Qt::black));
}

TEST_F(ViewerTest, SidePanelsToggleIndependentlyAndStandSideBySide)
{
    TForm1 &w = Open();
    w.show();
    const int fullWidth = w.iholdaa->width();
    Handle([&] { w.BtHistoryClick(); });
    EXPECT_FALSE(w.Hist->isHidden());
    Handle([&] { w.BtHistoryClick(); });
    EXPECT_TRUE(w.Hist->isHidden());
    Handle([&] { w.BtHistoryClick(); });
    Handle([&] { w.BtFavoritesClick(); });
    Handle([&] { w.BtSettingsClick(); });
    // Each open panel takes 220 pixels from the picture area, so three take 660. The layout
    // settles through events, hence the wait before the positions are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.iholdaa->width() == fullWidth - 3 * 220; }, 2000)) << "laid out";
    EXPECT_FALSE(w.Hist->isHidden() || w.Favs->isHidden() || w.Settings->isHidden());
    EXPECT_EQ(w.Hist->geometry().right(), w.hold->contentsRect().right() - 2) << "inside the bevel";
    // QRect::right() is the last column inside the rectangle, so one is added to get the column
    // where the neighbour must start. Equality means neither a gap nor an overlap.
    EXPECT_EQ(w.Favs->geometry().right() + 1, w.Hist->x());
    EXPECT_EQ(w.Settings->geometry().right() + 1, w.Favs->x());
    EXPECT_EQ(w.iholdaa->width(), fullWidth - 3 * 220);
    Handle([&] { w.CloseHistClick(); });
    // The second call tells hiding from toggling: a toggle would bring the panel back here.
    Handle([&] { w.CloseHistClick(); });
    EXPECT_TRUE(w.Hist->isHidden()) << "X only hides";
    EXPECT_FALSE(w.Favs->isHidden());
}

TEST_F(ViewerTest, InfoPanelStaysCentredAfterAResize)
{
    TForm1 &w = Open();
    w.show();
    w.resize(1000, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The panel is 263 x 59, and both halves are cut to whole pixels before the subtraction:
        // 131 across and 29 down. Computing (width - 263) / 2 instead could differ by one pixel.
        return w.InfoPn->x() == w.iholdaa->width() / 2 - 263 / 2 && w.InfoPn->y() == w.iholdaa->height() / 2 - 59 / 2;
    }, 2000));
    // The window grows from 862 x 438 to 1000 x 600, that is by 138 and 162. A control anchored
    // bottom-right moves by both amounts, one anchored bottom-left only by the 162.
    EXPECT_EQ(w.BtExit->geometry(), QRect(741 + 138, 390 + 162, 101, 40)) << "anchored bottom-right";
    EXPECT_EQ(w.BtGen->geometry(), QRect(20, 390 + 162, 205, 40)) << "anchored bottom-left";
    // The frame stretches with the window: 960 is the width of 1000 less 20 pixels on either side.
    EXPECT_EQ(w.hold->geometry(), QRect(20, 20, 960, 480));
    slideshow = true;
    // At x = -263, minus its own width, the panel lies just left of the picture area's edge. It is
    // moved away and not hidden, and the window picks up the changed flag only after a while,
    // hence the polling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.InfoPn->x() == -263; }, 2000)) << "out of sight during a slideshow";
    slideshow = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.InfoPn->x() == w.iholdaa->width() / 2 - 263 / 2; }, 2000));
}

TEST_F(ViewerTest, AboutShowsTheAboutWindowCentredOverTheMainWindow)
{
    TForm1 &w = Open();
    w.show();
    TAboutF about;
    // The global points at a local object, so it has to be cleared before this test returns. The
    // checks in between are all EXPECT, which do not leave the function early, so the reset at the
    // end is reached.
    AboutF = &about;
    // The second place is tried while the About window is still open from the first click, so each
    // click has to centre it anew and not just at its first showing.
    for (QPoint place : {QPoint(100, 80), QPoint(300, 200)}) {
        w.move(place);
        QTest::mouseClick(w.BtAbout, Qt::LeftButton);
        // Centred over the main window, to within the platform's frame margins.
        const auto offCentre = [&] { return about.frameGeometry().center() - w.frameGeometry().center(); };
        EXPECT_TRUE(QTest::qWaitFor([&] { return about.isVisible() && offCentre().manhattanLength() <= 6; }, 2000))
            << "not shown, or not centred";
        EXPECT_FALSE(about.isModal());
        EXPECT_NEAR(about.frameGeometry().center().x(), w.frameGeometry().center().x(), 3);
        EXPECT_NEAR(about.frameGeometry().center().y(), w.frameGeometry().center().y(), 3);
    }
    AboutF = nullptr;
}

TEST_F(ViewerTest, ClearEmptiesThePictureButKeepsTheCodeAndButtons)
{
    service->RoutePicture("img/a.png", testsvc::PngBytes(5, 5));
    ServeEveryPage("img/a.png");
    TForm1 &w = Open();
    // Clearing with no picture loaded must leave the placeholder alone; the same call is made
    // again below with a picture on show.
    Handle([&] { w.BtClearClick(); });
    EXPECT_EQ(w.ImgColect.Count(), 1) << "the placeholder stays";
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    const QString code = currentid;
    Handle([&] { w.BtClearClick(); });
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(w.MultiCollect.Count(), 0);
    // The code outlives its picture, which is why Reload stays enabled: it can fetch the same page
    // again.
    EXPECT_EQ(currentid, code);
    EXPECT_TRUE(w.BtReload->isEnabled());
}

TEST_F(ViewerTest, CheckIfFavoriteColoursTheStarAndEnablesBackFromTheLists)
{
    // Back depends on the code's first position in the history: FAV222 matches index 1 and hhh333
    // index 2, so both have a predecessor. dup111 is at 0 and 3, and the 0 counts, so Back is off.
    // A code that is not found has no predecessor either.
    const struct {
        const char *name;
        QString code;
        plat::TColor star;
        bool back;
    } cases[] = {
        {"a favorite, letter case ignored", "FAV222", 0x00FFFF, true},
        {"not a favorite", "hhh333", 0xFFFFFF, true},
        {"first history entry, also later: the first occurrence counts", "dup111", 0xFFFFFF, false},
        {"not in the history", "zzz999", 0xFFFFFF, false},
    };
    TForm1 &w = Open();
    w.itemhistory->addItems({"dup111", "fav222", "hhh333", "dup111"});
    w.favlist->addItems({"abc123", "fav222"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Back is first set to the opposite of what is expected, so the check passes only if the
        // method really sets it and did not just find it right.
        w.Back->setEnabled(!c.back);
        currentid = c.code;
        w.CheckIfFavorite();
        EXPECT_EQ(w.FavBT->TextColors()->Leave(), c.star);
        EXPECT_EQ(w.FavBT->TextColors()->Enter(), c.star);
        EXPECT_EQ(w.Back->isEnabled(), c.back);
    }
}

TEST_F(ViewerTest, SkipAlreadySeenDrawsAgainForCodesOfTheHistory)
{
    TForm1 &w = Open();
    w.itemhistory->addItem("ABC123"); // the search ignores letter case
    // With skipping on, the first two draws match the stored ABC123 and are thrown away, and the
    // third is returned, so exactly three draws are used.
    const QStringList draws = {"abc123", "abc123", "zzz999"};
    int next = 0;
    // The index wraps round, so drawing more often than expected repeats the list and fails on the
    // count, not by reading past its end.
    drawCode = [&] { return draws[next++ % draws.size()]; };
    EXPECT_EQ(w.RandomID(), "abc123") << "unchecked: any code";
    next = 0;
    w.SkipSeen->setChecked(true);
    EXPECT_EQ(w.RandomID(), "zzz999");
    EXPECT_EQ(next, 3);
}

// Inside the picture area, bottom to top: the picture, the pause banner, the
// information panel, the notification strip and the grid; the panel's symbols and
// its activity indicator share one spot.
TEST_F(ViewerTest, ThePictureAreaStacksItsLayersAndTheSymbolsShareOneSpot)
{
    TForm1 &w = Open();
    // Qt keeps the child widgets in stacking order, the last one on top, so comparing this list in
    // order checks the layers from bottom to top. Children that are not widgets are left out.
    QList<QWidget *> layers;
    for (QObject *child : w.iholdaa->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            layers.append(widget);
    EXPECT_EQ(layers, (QList<QWidget *>{w.imgd, w.ShowPause, w.InfoPn, w.Notif, w.MultiViewList}));
    for (QWidget *symbol : std::initializer_list<QWidget *>{w.Inf, w.err, w.exx, w.Stat})
        EXPECT_EQ(symbol->geometry(), QRect(121, 3, 31, 32)) << symbol->metaObject()->className();
}

// Every button's caption font keeps the colour all window buttons share, whatever
// face and height the window gives it.
TEST_F(ViewerTest, EveryButtonsCaptionFontKeepsTheButtonsColour)
{
    TForm1 &w = Open();
    const QList<lumo::CButton *> buttons = w.findChildren<lumo::CButton *>();
    // Makes sure the search found the buttons, since a loop over an empty list would pass without
    // checking anything.
    ASSERT_GE(buttons.size(), 19);
    for (const lumo::CButton *button : buttons)
        EXPECT_EQ(button->Font().Color, 0xD7821A) << button->objectName().toStdString();
}

} // namespace
