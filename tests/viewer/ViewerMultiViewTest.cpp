// The six-picture grid through the real window: the fill with its attempts and
// history, the layout, picking a picture, and the grid during a slideshow.
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>

#include "platform/ModalResult.h"
#include "tests/support/TestTiming.h"
#include "tests/viewer/ViewerFixture.h"

using namespace current;
using namespace glim::unit_globals;

namespace {

enum class Served { Picture, Gone, NotAPicture, Refused, PageDown };

// What one code's page and picture do; the delays let the cells' answers come in any
// order.
struct Serve {
    Served what = Served::Picture;
    int pageDelayMs = 0;
    int pictureDelayMs = 0;
};
Serve Slow(Served what, int pictureDelayMs) { return {what, 0, pictureDelayMs}; }

// Cell 1's codes first: what each of a cell's codes serves, in the order the cell
// draws them. Codes not listed have no page (404).
using CellScripts = std::vector<std::vector<Serve>>;

class MultiViewTest : public ViewerTest {
protected:
    // The codes are drawn six at a time, one for each cell in cell order: code k of
    // cell c is the (6k + c)-th drawn. The colour of code i's picture is Colour(i).
    TForm1 &OpenGrid(const CellScripts &cells)
    {
        TForm1 &w = Open();
        w.show();
        w.MultiView->setChecked(true);
        for (size_t cell = 1; cell <= cells.size(); ++cell)
            for (size_t k = 0; k < cells[cell - 1].size(); ++k)
                RouteCode(CodeIndex(int(cell), int(k)), cells[cell - 1][k]);
        service->SetPageFallback([](const QString &) { return testsvc::Reply(404); });
        drawCode = [this] { return Code(drawn++); };
        return w;
    }
    static CellScripts EveryCell(std::vector<Serve> script) { return CellScripts(6, script); }

    static size_t CodeIndex(int cell, int k) { return size_t(k) * 6 + size_t(cell - 1); }
    static QString Code(size_t i) { return QStringLiteral("c%1").arg(i, 5, 10, QChar(u'0')); }
    static QString CellCode(int cell, int k) { return Code(CodeIndex(cell, k)); }
    static QColor Colour(size_t i) { return QColor::fromRgb(0x101010 + 0x0F0A05 * unsigned(i + 1)); }
    static QString PicturePath(size_t i) { return "img/" + Code(i) + ".png"; }

    void RouteCode(size_t i, const Serve &serve)
    {
        const QString path = PicturePath(i);
        if (serve.what == Served::PageDown) {
            service->Route(Code(i), testsvc::Reply(404));
            return;
        }
        service->Route(Code(i), testsvc::Reply(200, testsvc::PageFor(PictureUrl(path))).Delay(serve.pageDelayMs));
        testsvc::Reply picture;
        switch (serve.what) {
        case Served::Picture:
            picture = testsvc::Reply(200, testsvc::PngBytes(30, 20, Colour(i).rgb() & 0xFFFFFF), "image/png");
            break;
        case Served::Gone:
            picture = testsvc::Reply(200, QByteArray(503, 'x'), "image/png");
            break;
        case Served::NotAPicture:
            picture = testsvc::Reply(200, "<html>not a picture</html>", "text/html");
            break;
        case Served::Refused:
        case Served::PageDown:
            picture = testsvc::Reply(404);
            break;
        }
        service->Route(path, picture.Delay(serve.pictureDelayMs));
    }

    QStringList Codes(std::initializer_list<size_t> indices) const
    {
        QStringList codes;
        for (size_t i : indices)
            codes.append(Code(i));
        return codes;
    }

    // The colour a cell shows in its middle; invalid when it shows nothing.
    QColor CellColour(int cell) const
    {
        glim::TPictureView *view = form->MultV[static_cast<size_t>(cell)];
        if (view->CurrentImage() == nullptr)
            return QColor();
        return view->grab().toImage().pixelColor(view->PictureRect().center());
    }

    // Files and folders of the data folder that hold pictures of a fill or a load.
    QStringList TemporaryEntries() const
    {
        return QDir(Folder()).entryList({"temp.*"}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    size_t drawn = 0;
};

TEST_F(MultiViewTest, SixFirstAttemptsFillTheCellsInOrderAndAddSixCodes)
{
    TForm1 &w = OpenGrid(EveryCell({Serve{}}));
    QTest::mouseClick(w.BtGen, Qt::LeftButton);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(History(), Codes({0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MultV[6]->width() > 0; }, 2000)) << "laid out by the timer";
    for (int cell = 1; cell <= 6; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(multiids[static_cast<size_t>(cell)], Code(size_t(cell - 1)));
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), QString::number(cell));
        EXPECT_EQ(CellColour(cell), Colour(size_t(cell - 1)));
    }
    EXPECT_TRUE(w.imgd->isHidden());
    EXPECT_FALSE(w.MultiViewList->isHidden());
    EXPECT_TRUE(w.InfoPn->isHidden());
    ASSERT_NE(Shown(), nullptr) << "the hidden main view holds the last picture that passed";
    EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(5));
}

TEST_F(MultiViewTest, AGoneAndAnUndecodablePictureCostOneMoreCodeEach)
{
    CellScripts cells = EveryCell({Serve{}});
    cells[0] = {{Served::Gone}, Serve{}};
    cells[1] = {{Served::NotAPicture}, Serve{}};
    TForm1 &w = OpenGrid(cells);
    Act([&] { return w.GenerateNew(); });
    EXPECT_EQ(History(), QStringList({CellCode(1, 0), CellCode(1, 1), CellCode(2, 0), CellCode(2, 1), CellCode(3, 0),
                                      CellCode(4, 0), CellCode(5, 0), CellCode(6, 0)}));
    EXPECT_EQ(multiids[1], CellCode(1, 1));
    EXPECT_EQ(multiids[2], CellCode(2, 1));
    EXPECT_EQ(multiids[6], CellCode(6, 0));
    for (int cell = 1; cell <= 6; ++cell)
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), QString::number(cell)) << cell;
}

TEST_F(MultiViewTest, ACellWhoseFourDownloadsFailStaysEmptyAfterAFifthPage)
{
    CellScripts cells = EveryCell({Serve{}});
    cells[0] = {{Served::Refused}, {Served::Refused}, {Served::Refused}, {Served::Refused}, Serve{}};
    TForm1 &w = OpenGrid(cells);
    Act([&] { return w.GenerateNew(); });
    EXPECT_EQ(History().size(), 10) << "five codes for the first cell, one for each other";
    EXPECT_EQ(multiids[1], CellCode(1, 4)) << "the fifth page is fetched but not downloaded";
    EXPECT_EQ(service->Hits(PicturePath(CodeIndex(1, 4))), 0);
    EXPECT_EQ(w.MultV[1]->ImageName(), "Bell Gray");
    EXPECT_FALSE(CellColour(1).isValid());
    EXPECT_EQ(w.MultV[2]->ImageName(), "2");
    EXPECT_EQ(multiids[2], CellCode(2, 0));
}

TEST_F(MultiViewTest, CancellingTheConnectionDialogEndsTheFillAtThatCell)
{
    TForm1 &w = OpenGrid({{Serve{}}, {Serve{}}});
    answerer.ThenResult(plat::mrOk);
    EXPECT_FALSE(Act([&] { return w.GenerateNew(); }));
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_EQ(History(), Codes({0, 1}));
    EXPECT_EQ(w.MultV[2]->ImageName(), "2");
    for (int cell = 3; cell <= 6; ++cell)
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), "Bell Gray") << cell;
    EXPECT_FALSE(w.InfoPn->isHidden()) << "the fill's last step did not run";
    // The grid covers the loading panel: the window looks the same without it.
    const QRect panel = w.InfoPn->geometry();
    const QImage withPanel = w.iholdaa->grab(panel).toImage();
    w.InfoPn->hide();
    EXPECT_EQ(w.iholdaa->grab(panel).toImage(), withPanel) << "the panel and its indicator show through the grid";
}

TEST_F(MultiViewTest, PickingACellShowsItsPictureAloneAndReloadThenOnlyRepaintsTheGrid)
{
    TForm1 &w = OpenGrid(EveryCell({Serve{}}));
    Act([&] { return w.GenerateNew(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MultV[3]->width() > 0; }, 2000));
    QTest::mouseClick(w.MultV[3], Qt::LeftButton);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(currentid, Code(2));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(2));
    EXPECT_FALSE(w.imgd->isHidden());
    EXPECT_TRUE(w.MultiViewList->isHidden());
    EXPECT_TRUE(w.MultiView->isChecked());
    EXPECT_EQ(History().size(), 6) << "a pick adds nothing";

    const int hits = service->TotalHits();
    Act([&] { return w.BtReloadClick(); });
    EXPECT_EQ(service->TotalHits(), hits) << "Reload fetches nothing while Multi-View is checked";
    EXPECT_TRUE(w.MultiViewList->isHidden());
    EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(2));
}

TEST_F(MultiViewTest, DuringASlideshowACellClickOnlyStopsTheShow)
{
    TForm1 &w = OpenGrid(EveryCell({Serve{}}));
    StartShow("30");
    ASSERT_TRUE(slideshow);
    EXPECT_EQ(History().size(), 6) << "the first step fills a grid";
    const int hits = service->TotalHits();
    Act([&] { return w.MultVClick(w.MultV[2]); });
    EXPECT_FALSE(slideshow);
    EXPECT_EQ(service->TotalHits(), hits);
    EXPECT_FALSE(w.MultiViewList->isHidden());
}

TEST_F(MultiViewTest, TheGridIsThreeColumnsAndTwoRows)
{
    TForm1 &w = Open();
    w.show();
    w.MultiViewList->show();
    w.MultiViewList->resize(900, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MultV[5]->geometry() == QRect(300, 150, 300, 150); }, 2000));
    EXPECT_EQ(w.MultV[1]->geometry(), QRect(0, 0, 300, 150));
    EXPECT_EQ(w.MultV[3]->geometry(), QRect(600, 0, 300, 150));
    EXPECT_EQ(w.MultV[4]->geometry(), QRect(0, 150, 300, 150));
    EXPECT_EQ(w.MultV[6]->geometry(), QRect(600, 150, 300, 150));
}

// The cells' answers come in another order than the cells' (the delays), and some
// attempts fail; the window shows what the one-cell-after-another fill shows: the
// history in cell order with each cell's failed attempts first, each cell's last
// code, the pictures in their cells, and in the hidden main view the picture the
// last download in cell order left there (an undecodable file empties it).
TEST_F(MultiViewTest, AnswersInAnyOrderAreAppliedInCellOrder)
{
    const struct {
        const char *name;
        std::vector<Serve> sixth;
        int slotCell; // the cell whose picture the main view holds; 0: none
    } cases[] = {
        {"the sixth cell's attempts all fail", {{Served::Gone}, {Served::Refused}, {Served::Gone}, {Served::Gone}, Serve{}}, 5},
        {"an undecodable file among them", {{Served::Gone}, {Served::NotAPicture}, {Served::Gone}, {Served::Refused}, Serve{}}, 0},
        {"the sixth cell's picture comes first", {Slow(Served::Gone, 200), Serve{}}, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->Clear();
        drawn = 0;
        const CellScripts cells = {
            {Slow(Served::Picture, 700)},                                     // its picture comes last
            {{Served::PageDown}, Slow(Served::Gone, 150), Serve{}},          // a failed page, a gone picture
            {{Served::NotAPicture}, {Served::Picture, 400, 0}},               // an undecodable file, a slow page
            {{Served::Refused}, {Served::Refused}, {Served::Refused}, {Served::Refused}, Serve{}}, // stays empty
            {Serve{}},                                                        // the first to be done
            c.sixth,
        };
        TForm1 &w = OpenGrid(cells);
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        QStringList expected = {CellCode(1, 0), CellCode(2, 1), CellCode(2, 2), CellCode(3, 0), CellCode(3, 1)};
        for (int k = 0; k < 5; ++k)
            expected.append(CellCode(4, k));
        expected.append(CellCode(5, 0));
        for (int k = 0; k < int(c.sixth.size()); ++k)
            expected.append(CellCode(6, k));
        EXPECT_EQ(History(), expected);
        EXPECT_EQ(currentid, expected.last());
        const int lastCode[] = {0, 0, 2, 1, 4, 0, int(c.sixth.size()) - 1};
        const bool filled[] = {false, true, true, true, false, true, c.slotCell == 6};
        for (int cell = 1; cell <= 6; ++cell) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(multiids[size_t(cell)], CellCode(cell, lastCode[cell]));
            EXPECT_EQ(w.MultiCollect.IndexOf(QString::number(cell)) >= 0, filled[cell]);
            if (filled[cell]) {
                EXPECT_EQ(w.MultV[size_t(cell)]->ImageName(), QString::number(cell));
            }
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.MultV[6]->width() > 0; }, 2000));
        EXPECT_EQ(CellColour(1), Colour(CodeIndex(1, 0)));
        EXPECT_EQ(CellColour(3), Colour(CodeIndex(3, 1)));
        EXPECT_FALSE(CellColour(4).isValid());
        if (c.slotCell == 0) {
            EXPECT_EQ(Shown(), nullptr);
        } else {
            ASSERT_NE(Shown(), nullptr);
            const int cell = c.slotCell;
            EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(CodeIndex(cell, lastCode[cell])));
        }
        EXPECT_TRUE(w.InfoPn->isHidden());
        EXPECT_EQ(TemporaryEntries(), QStringList()) << "the fill's downloads are gone";
        form.reset();
    }
}

// The question comes when the fill reaches the cell whose fetches failed, after the
// cells before it are applied, although the cells after it are fetched by then.
// Retry goes on with that cell and then the later ones; declining keeps nothing of
// the later cells.
TEST_F(MultiViewTest, ACellsFailedFetchesAskInCellOrderAndDecliningDropsTheLaterCells)
{
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "decline");
        service->Clear();
        drawn = 0;
        CellScripts cells = EveryCell({Serve{}});
        // Five pages down, then a page that works for the retry's series.
        cells[2] = {{Served::PageDown}, {Served::PageDown}, {Served::PageDown}, {Served::PageDown},
                    {Served::PageDown}, Serve{}};
        TForm1 &w = OpenGrid(cells);
        for (int cell = 1; cell <= 6; ++cell)
            multiids[size_t(cell)] = QStringLiteral("before");
        QStringList historyWhenAsked;
        const int questions = answerer.Seen();
        AnswerByPressing(retry ? "Retry" : "Ok", [&](QWidget *) {
            historyWhenAsked = History();
            EXPECT_GT(service->Hits(PicturePath(CodeIndex(6, 0))), 0) << "the later cells were fetched by then";
        });
        EXPECT_EQ(Act([&] { return w.GenerateNew(); }), retry);
        EXPECT_EQ(answerer.Seen(), questions + 1);
        EXPECT_EQ(historyWhenAsked, QStringList({CellCode(1, 0), CellCode(2, 0)}));
        if (retry) {
            EXPECT_EQ(History(), QStringList({CellCode(1, 0), CellCode(2, 0), CellCode(3, 5), CellCode(4, 0),
                                              CellCode(5, 0), CellCode(6, 0)}));
            EXPECT_EQ(multiids[3], CellCode(3, 5));
            EXPECT_EQ(w.MultV[6]->ImageName(), "6");
            EXPECT_TRUE(w.InfoPn->isHidden());
        } else {
            EXPECT_EQ(History(), QStringList({CellCode(1, 0), CellCode(2, 0)}));
            EXPECT_EQ(currentid, CellCode(3, 4)) << "the last code tried";
            for (int cell = 3; cell <= 6; ++cell) {
                SCOPED_TRACE(cell);
                EXPECT_EQ(multiids[size_t(cell)], "before");
                EXPECT_EQ(w.MultV[size_t(cell)]->ImageName(), "Bell Gray");
                EXPECT_LT(w.MultiCollect.IndexOf(QString::number(cell)), 0);
            }
            EXPECT_FALSE(w.InfoPn->isHidden()) << "the fill's last step did not run";
        }
        EXPECT_EQ(TemporaryEntries(), QStringList());
        form.reset();
    }
}

// With the service down, the fill asks after the first cell's series of failed pages,
// as the one-cell-after-another fill does, not after every cell's; and once the
// service is back, Retry fills all six cells without asking about the failures the
// later cells met before the answer.
TEST_F(MultiViewTest, WithTheServiceDownTheFirstCellsSeriesAsksAndRetryFillsAllSix)
{
    TForm1 &w = OpenGrid({});
    service->RoutePicture("img/good.png", testsvc::PngBytes(30, 20, 0x3070B0));
    std::atomic<bool> serviceUp{false};
    std::atomic<int> pageRequests{0};
    const QString good = PictureUrl("img/good.png");
    service->SetPageFallback([&](const QString &) {
        ++pageRequests;
        return serviceUp ? testsvc::Reply(200, testsvc::PageFor(good)) : testsvc::Reply(500, "down");
    });
    int requestsWhenAsked = -1;
    AnswerByPressing("Retry", [&](QWidget *) {
        requestsWhenAsked = pageRequests;
        serviceUp = true;
    });
    EXPECT_TRUE(Act([&] { return w.GenerateNew(); }));
    EXPECT_EQ(answerer.Seen(), 1) << "one question only";
    EXPECT_GE(requestsWhenAsked, 5);
    EXPECT_LE(requestsWhenAsked, 10) << "the first cell's five, and at most one more per later cell";
    EXPECT_EQ(History().size(), 6) << History().join(' ').toStdString();
    for (int cell = 1; cell <= 6; ++cell)
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), QString::number(cell)) << cell;
    EXPECT_TRUE(w.InfoPn->isHidden());
}

// A close while cells still load ends the fill at once and writes the lists with
// what the one-cell fill would have had by then: codes in cell order, never a later
// cell's without the earlier ones'.
TEST_F(MultiViewTest, ACloseDuringAFillEndsItAndWritesTheCellsDoneSoFar)
{
    CellScripts cells = EveryCell({Serve{}});
    cells[2] = {Slow(Served::Picture, 60000)};
    TForm1 &w = OpenGrid(cells);
    QTimer poll; // outside the window, so it runs while the fill waits
    QElapsedTimer sinceClose;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (sinceClose.isValid() || service->Hits(PicturePath(CodeIndex(3, 0))) == 0 ||
            service->Hits(PicturePath(CodeIndex(6, 0))) == 0)
            return;
        sinceClose.start();
        w.close();
    });
    poll.start(5);
    EXPECT_FALSE(Act([&] { return w.GenerateNew(); })) << "the close cancels the fill";
    ASSERT_TRUE(sinceClose.isValid());
    EXPECT_LT(sinceClose.elapsed(), testsvc::WallClockBound(3000)) << "the slow picture does not hold the close";
    const QStringList order = {CellCode(1, 0), CellCode(2, 0), CellCode(3, 0)};
    const QStringList written =
        QString::fromUtf8(FileBytes("history.dat")).split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    EXPECT_LE(written.size(), order.size());
    EXPECT_EQ(written, order.mid(0, written.size())) << written.join(' ').toStdString();
    EXPECT_EQ(TemporaryEntries(), QStringList());
}

} // namespace
