// The six-picture grid through the real window: the fill with its attempts and
// history, the layout, picking a picture, and the grid during a slideshow.
#include "platform/ModalResult.h"
#include "tests/viewer/ViewerFixture.h"

namespace {

enum class Served { Picture, Gone, NotAPicture, Refused };

class MultiViewTest : public ViewerTest {
protected:
    // The codes drawn, in order, each page serving what its entry says; the colour
    // of code i's picture is Colour(i).
    TForm1 &OpenGrid(const std::vector<Served> &pages)
    {
        TForm1 &w = Open();
        w.show();
        w.MultiView->setChecked(true);
        for (size_t i = 0; i < pages.size(); ++i)
            RouteCode(i, pages[i]);
        service->SetPageFallback([](const QString &) { return testsvc::Reply(404); });
        w.DrawCode = [this] { return Code(drawn++); };
        return w;
    }

    static QString Code(size_t i) { return QStringLiteral("c%1").arg(i, 5, 10, QChar(u'0')); }
    static QColor Colour(size_t i) { return QColor::fromRgb(0x101010 + 0x0F0A05 * unsigned(i + 1)); }

    void RouteCode(size_t i, Served served)
    {
        const QString path = "img/" + Code(i) + ".png";
        service->RoutePage(Code(i), PictureUrl(path));
        switch (served) {
        case Served::Picture:
            service->RoutePicture(path, testsvc::PngBytes(30, 20, Colour(i).rgb() & 0xFFFFFF));
            break;
        case Served::Gone:
            service->RoutePicture(path, QByteArray(503, 'x'));
            break;
        case Served::NotAPicture:
            service->RoutePicture(path, "<html>not a picture</html>", "text/html");
            break;
        case Served::Refused:
            service->Route(path, testsvc::Reply(404));
            break;
        }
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

    size_t drawn = 0;
};

TEST_F(MultiViewTest, SixFirstAttemptsFillTheCellsInOrderAndAddSixCodes)
{
    TForm1 &w = OpenGrid(std::vector<Served>(6, Served::Picture));
    QTest::mouseClick(w.BtGen, Qt::LeftButton);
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
    std::vector<Served> pages{Served::Gone, Served::Picture, Served::NotAPicture, Served::Picture};
    pages.resize(8, Served::Picture);
    TForm1 &w = OpenGrid(pages);
    Handle([&] { w.GenerateNew(); });
    EXPECT_EQ(History().size(), 8);
    EXPECT_EQ(multiids[1], Code(1));
    EXPECT_EQ(multiids[2], Code(3));
    EXPECT_EQ(multiids[6], Code(7));
    for (int cell = 1; cell <= 6; ++cell)
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), QString::number(cell)) << cell;
}

TEST_F(MultiViewTest, ACellWhoseFourDownloadsFailStaysEmptyAfterAFifthPage)
{
    std::vector<Served> pages(4, Served::Refused);
    pages.resize(10, Served::Picture);
    TForm1 &w = OpenGrid(pages);
    Handle([&] { w.GenerateNew(); });
    EXPECT_EQ(History().size(), 10) << "five codes for the first cell, one for each other";
    EXPECT_EQ(multiids[1], Code(4)) << "the fifth page is fetched but not downloaded";
    EXPECT_EQ(service->Hits("img/" + Code(4) + ".png"), 0);
    EXPECT_EQ(w.MultV[1]->ImageName(), "Bell Gray");
    EXPECT_FALSE(CellColour(1).isValid());
    EXPECT_EQ(w.MultV[2]->ImageName(), "2");
    EXPECT_EQ(multiids[2], Code(5));
}

TEST_F(MultiViewTest, CancellingTheConnectionDialogEndsTheFillAtThatCell)
{
    TForm1 &w = OpenGrid({Served::Picture, Served::Picture});
    answerer.ThenResult(plat::mrOk);
    EXPECT_FALSE(Handle([&] { w.GenerateNew(); }));
    EXPECT_EQ(answerer.Seen(), 1);
    EXPECT_EQ(History(), Codes({0, 1}));
    EXPECT_EQ(w.MultV[2]->ImageName(), "2");
    for (int cell = 3; cell <= 6; ++cell)
        EXPECT_EQ(w.MultV[static_cast<size_t>(cell)]->ImageName(), "Bell Gray") << cell;
    EXPECT_FALSE(w.InfoPn->isHidden()) << "the fill's last step did not run";
}

TEST_F(MultiViewTest, PickingACellShowsItsPictureAloneAndReloadThenOnlyRepaintsTheGrid)
{
    TForm1 &w = OpenGrid(std::vector<Served>(6, Served::Picture));
    Handle([&] { w.GenerateNew(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.MultV[3]->width() > 0; }, 2000));
    QTest::mouseClick(w.MultV[3], Qt::LeftButton);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(currentid, Code(2));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(2));
    EXPECT_FALSE(w.imgd->isHidden());
    EXPECT_TRUE(w.MultiViewList->isHidden());
    EXPECT_TRUE(w.MultiView->isChecked());
    EXPECT_EQ(History().size(), 6) << "a pick adds nothing";

    const int hits = service->TotalHits();
    Handle([&] { w.BtReloadClick(); });
    EXPECT_EQ(service->TotalHits(), hits) << "Reload fetches nothing while Multi-View is checked";
    EXPECT_TRUE(w.MultiViewList->isHidden());
    EXPECT_EQ(Shown()->pixelColor(0, 0), Colour(2));
}

TEST_F(MultiViewTest, DuringASlideshowACellClickOnlyStopsTheShow)
{
    TForm1 &w = OpenGrid(std::vector<Served>(6, Served::Picture));
    StartShow("30");
    ASSERT_TRUE(slideshow);
    EXPECT_EQ(History().size(), 6) << "the first step fills a grid";
    const int hits = service->TotalHits();
    Handle([&] { w.MultVClick(w.MultV[2]); });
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

} // namespace
