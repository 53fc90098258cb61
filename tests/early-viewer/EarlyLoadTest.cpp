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
        drawCode = [] { return QStringLiteral("fail01"); };
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(w.TipIn->text(), c.text);
        EXPECT_EQ(w.err->isHidden(), !c.errorSymbol);
        EXPECT_EQ(w.exx->isHidden(), c.errorSymbol);
        EXPECT_FALSE(w.InfoPn->isHidden());
        // A new Generate from the completion would have fetched a page and added a
        // code before the load was idle again.
        EXPECT_EQ(History(), QStringList{"fail01"});
        EXPECT_EQ(service->Hits("fail01"), 1);
        EXPECT_TRUE(w.BtGen->isEnabled());
        form.reset();
    }
}

TEST_F(EarlyViewerTest, GenerateShowsThePictureAndClearEmptiesTheSlot)
{
    service->RoutePicture("img/ok.png", testsvc::PngBytes(7, 3));
    service->RoutePage("good01", PictureUrl("img/ok.png"));
    early::TForm1 &w = Open();
    drawCode = [] { return QStringLiteral("good01"); };
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(PictureShown());
    EXPECT_EQ(w.ImgColect.At(1)->Image.size(), QSize(7, 3));
    EXPECT_TRUE(w.InfoPn->isHidden());
    EXPECT_TRUE(w.BtReload->isEnabled());
    Handle([&] { w.BtClearClick(); });
    EXPECT_FALSE(PictureShown());
    EXPECT_EQ(glim::currentid, "good01") << "Reload, Save and Copy still act on the cleared code";
}

// A page as the service serves it: meta tags naming the picture before the picture
// element, with or without its crossorigin attribute.
QByteArray ServicePage(const QString &address, const QString &code, bool crossorigin)
{
    const QByteArray a = address.toUtf8();
    return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"twitter:image:src\" content=\"" + a + "\"/>"
           "<meta property=\"og:image\" content=\"" + a + "\"/>"
           "<title>Screenshot | Lightshot</title></head><body><div class=\"image__container\">"
           "<img class=\"no-click screenshot-image\" src=\"" + a + "\"" +
           (crossorigin ? QByteArray(" crossorigin=\"anonymous\"") : QByteArray()) +
           " alt=\"Lightshot screenshot\" id=\"screenshot-image\" image-id=\"" + code.toUtf8() +
           "\"></div></body></html>";
}

// Generate through the service's page shapes: two pictures shown; a picture
// redirected to the 503-byte notice is gone and the one before stays; a removed
// screenshot's scheme-less address is missing and nothing is downloaded.
TEST_F(EarlyViewerTest, ServicePagesLoadAsTheirPicturesAllow)
{
    service->RoutePicture("image/Jn9oMz7aS5K2gSCcr0-m9w.png", testsvc::PngBytes(7, 3));
    service->RoutePicture("image/a1b2c3d4.png", testsvc::PngBytes(5, 4));
    service->Route("image/moved.png",
                   testsvc::Reply(302, "Found. Redirecting", "text/plain").RedirectTo(PictureUrl("notice.png").toUtf8()));
    service->RoutePicture("notice.png", QByteArray(503, 'x'));
    service->RoutePicture("img/0_173a7b_211be8ff.png", testsvc::PngBytes(9, 9));
    const QString removed = QString("//127.0.0.1:%1/img/0_173a7b_211be8ff.png").arg(service->Port());
    const struct {
        QString code, address;
        bool crossorigin;
        QSize shown;  // the picture in the slot afterwards (empty: none)
        QString text; // the failure text (empty: the panel is hidden)
    } steps[] = {
        {"shown1", PictureUrl("image/Jn9oMz7aS5K2gSCcr0-m9w.png"), true, {7, 3}, ""},
        {"shown2", PictureUrl("image/a1b2c3d4.png"), false, {5, 4}, ""},
        {"moved1", PictureUrl("image/moved.png"), true, {5, 4}, "File does not exist or is no longer avalabile."},
        {"remov1", removed, true, {}, "File not avalabile on server."},
    };
    early::TForm1 &w = Open();
    for (const auto &step : steps) {
        SCOPED_TRACE(step.code.toStdString());
        service->Route(step.code, testsvc::Reply(200, ServicePage(step.address, step.code, step.crossorigin)));
        drawCode = [code = step.code] { return code; };
        ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(PictureShown() ? w.ImgColect.At(1)->Image.size() : QSize(), step.shown);
        EXPECT_EQ(w.InfoPn->isHidden() ? QString() : w.TipIn->text(), step.text);
    }
    EXPECT_EQ(History(), (QStringList{"shown1", "shown2", "moved1", "remov1"}));
    EXPECT_EQ(service->Hits("notice.png"), 1);
    EXPECT_EQ(service->Hits("img/0_173a7b_211be8ff.png"), 0);
}

// The notification strip stands at 525, 46 of the picture area's inner panel at the
// design size and keeps its distance from that panel's right edge.
TEST_F(EarlyViewerTest, NotificationStripKeepsItsPlaceFromTheRight)
{
    early::TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.size(), QSize(862, 438));
    w.TextOutputCanv("Saved!", "The file was saved to your downloads folder!");
    w.TimeOutNotif->stop(); // the strip stays while the window is resized
    EXPECT_EQ(w.Notif->pos(), QPoint(525, 46));
    w.resize(962, 438);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Notif->x() == 625; }, 5000)) << w.Notif->x();
    w.Hist->show(); // a side panel narrows the inner panel by its 220 pixels
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Notif->x() == 405; }, 5000)) << w.Notif->x();
    EXPECT_EQ(w.Notif->y(), 46);
}

// Every button's caption font keeps the colour all window buttons share.
TEST_F(EarlyViewerTest, EveryButtonsCaptionFontKeepsTheButtonsColour)
{
    early::TForm1 &w = Open();
    const QList<early::CButton *> buttons = w.findChildren<early::CButton *>();
    ASSERT_GE(buttons.size(), 14);
    for (const early::CButton *button : buttons)
        EXPECT_EQ(button->Font().Color, 0xD7821A) << button->objectName().toStdString();
}

} // namespace
