// A failed load in the earlier window keeps its failure on show and starts nothing
// in its place.
#include "tests/early-viewer/EarlyViewerFixture.h"

namespace {

TEST_F(EarlyViewerTest, AFailedLoadLeavesItsTextAndGeneratesNothing)
{
    const struct {
        const char *name;
        testsvc::Reply picture;
        QString text;
        bool errorSymbol;
    } cases[] = {
        {"missing", testsvc::Reply(404, "no"), "File not avalabile on server.", false},
        {"gone", testsvc::Reply(200, QByteArray(503, 'x'), "image/png"), "File does not exist or is no longer avalabile.",
         false},
        {"invalid", testsvc::Reply(200, "<html>not a picture</html>", "image/png"), "Image is of invalid format", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->Clear();
        service->Route("img/p.png", c.picture);
        service->RoutePage("fail01", PictureUrl("img/p.png"));
        service->SetPageFallback([this](const QString &) { return testsvc::Reply(200, testsvc::PageFor(PictureUrl("img/p.png"))); });
        early::TForm1 &w = Open();
        w.DrawCode = [] { return QStringLiteral("fail01"); };
        ASSERT_TRUE(Handle([&] { w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(w.TipIn->text(), c.text);
        EXPECT_EQ(w.err->isHidden(), !c.errorSymbol);
        EXPECT_EQ(w.exx->isHidden(), c.errorSymbol);
        EXPECT_FALSE(w.InfoPn->isHidden());
        // A new Generate from the completion would have fetched a page and added a
        // code before the load was idle again.
        EXPECT_EQ(History(), QStringList{"fail01"});
        EXPECT_EQ(service->Hits("fail01"), 1);
        EXPECT_EQ(w.Loader().Completed(), 1);
        EXPECT_TRUE(w.BtGen->isEnabled());
        form.reset();
    }
}

TEST_F(EarlyViewerTest, GenerateShowsThePictureAndClearEmptiesTheSlot)
{
    service->RoutePicture("img/ok.png", testsvc::PngBytes(7, 3));
    service->RoutePage("good01", PictureUrl("img/ok.png"));
    early::TForm1 &w = Open();
    w.DrawCode = [] { return QStringLiteral("good01"); };
    ASSERT_TRUE(Handle([&] { w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PictureShown());
    EXPECT_EQ(w.ImgColect.At(1)->Image.size(), QSize(7, 3));
    EXPECT_TRUE(w.InfoPn->isHidden());
    EXPECT_TRUE(w.BtReload->isEnabled());
    Handle([&] { w.BtClearClick(); });
    EXPECT_FALSE(PictureShown());
    EXPECT_EQ(early::currentid, "good01") << "Reload, Save and Copy still act on the cleared code";
}

} // namespace
