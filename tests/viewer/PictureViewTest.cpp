// The picture view draws from a copy scaled elsewhere only while that copy fits:
// same picture, same size, same pixel ratio. Otherwise, and in the window after a
// load or a resize, it shows exactly what scaling the picture itself gives.
#include <QTest>

#include <gtest/gtest.h>

#include "tests/viewer/ViewerFixture.h"
#include "viewer/PictureScaling.h"
#include "viewer/ViewerWidgets.h"

using namespace current;

namespace {

// A picture with detail in both directions, so a wrong scale shows.
QImage Sample(QSize size)
{
    QImage image(size, QImage::Format_RGBX8888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x ^ y) % 256));
    return image;
}

QByteArray Png(const QImage &image) { return testsvc::Encoded(image); }

// What the view shows where the picture lands.
QImage ShownPixels(glim::TPictureView &view)
{
    return view.grab(view.PictureRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Expected(const QImage &picture, QSize area)
{
    const QSize size = glim::FittedSize(picture.size(), area);
    return glim::ScalePicture(picture, size, 1).Picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(PictureViewTest, DrawsFromAnAdoptedCopyOnlyWhileItFits)
{
    const QSize area(200, 100);
    const QImage picture = Sample(QSize(300, 120));
    const QSize fitted = glim::FittedSize(picture.size(), area);
    struct Case {
        const char *name;
        QSize madeFor;      // size the adopted copy was scaled for
        qreal ratio;        // pixel ratio it was made for
        bool fromOther;     // made from another picture
        bool adopted;       // the view draws it
    } cases[] = {
        {"made for this size", fitted, 1, false, true},
        {"made for an older size", fitted / 2, 1, false, false},
        {"made for another pixel ratio", fitted, 2, false, false},
        {"made from another picture", fitted, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        glim::TImageCollection collection;
        collection.Add("a", QImage());
        collection.Add("b", picture);
        glim::TPictureView view;
        view.resize(area);
        view.SetImageCollection(&collection);
        // A marker copy: plain red, so drawing from it is plain to see.
        QImage marker(c.madeFor * c.ratio, QImage::Format_RGB32);
        marker.fill(Qt::red);
        marker.setDevicePixelRatio(c.ratio);
        const QImage other = Sample(picture.size());
        view.AdoptScaled(c.fromOther ? other : picture, {.Size = c.madeFor, .Ratio = c.ratio, .Picture = marker});
        const QImage shown = ShownPixels(view);
        if (c.adopted) {
            EXPECT_EQ(shown, marker.convertToFormat(QImage::Format_RGB32));
        } else {
            EXPECT_EQ(shown, Expected(picture, area));
        }
    }
}

TEST_F(ViewerTest, ALoadedPictureShowsAsScalingItGivesBeforeAndAfterAResize)
{
    service->RoutePicture("img/wide.png", Png(Sample(QSize(640, 320))));
    ServeEveryPage("img/wide.png");
    TForm1 &w = Open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_TRUE(Act([&] { return w.GenerateNew(); }));
    ASSERT_TRUE(WaitIdle());
    ASSERT_NE(Shown(), nullptr);
    ASSERT_EQ(Shown()->size(), QSize(640, 320));
    EXPECT_EQ(w.imgd->DrawArea().Size, w.imgd->size());
    EXPECT_EQ(ShownPixels(*w.imgd), Expected(*Shown(), w.imgd->size()));
    w.resize(w.size() + QSize(130, 70));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.imgd->DrawArea().Size, w.imgd->size());
    EXPECT_EQ(ShownPixels(*w.imgd), Expected(*Shown(), w.imgd->size()));
}
