// Draws the program's logo (resources/about/logo.png): a landscape picture with sky,
// sun and white mountains in a white frame, overlapped at its lower left by a grey
// die showing three pips. Run once when the artwork changes:
//   g++ -std=c++20 -fPIC draw_logo.cpp $(pkg-config --cflags --libs Qt6Gui) -o draw_logo && ./draw_logo logo.png
// An optional size draws the same artwork at that many pixels square; the application
// icons of resources/desktop come from it (and the hand-written SVG follows the same shapes):
//   for s in 48 128 256; do ./draw_logo ../desktop/icons/$s/org.lumorasoftware.Glimmora.png $s; done
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

void DrawShadow(QPainter &p, const QRectF &box, double radius, int alpha)
{
    for (int i = 8; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, alpha / i));
        p.drawRoundedRect(box.adjusted(-i + 6, -i + 8, i + 6, i + 8), radius + i, radius + i);
    }
}

void DrawLandscape(QPainter &p, const QRectF &photo)
{
    p.save();
    p.setClipRect(photo);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0.0, QColor(46, 128, 214));
    sky.setColorAt(0.7, QColor(140, 198, 245));
    p.fillRect(photo, sky);

    const QPointF sun(photo.right() - 85, photo.top() + 75);
    QRadialGradient glow(sun, 70);
    glow.setColorAt(0.0, QColor(255, 244, 170, 200));
    glow.setColorAt(1.0, QColor(255, 244, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 70, 70);
    p.setBrush(QColor(255, 214, 64));
    p.drawEllipse(sun, 34, 34);

    const double base = photo.bottom();
    QPainterPath back;
    back.moveTo(photo.left(), base - 90);
    back.lineTo(photo.left() + 90, base - 190);
    back.lineTo(photo.left() + 170, base - 120);
    back.lineTo(photo.left() + 265, base - 215);
    back.lineTo(photo.right(), base - 100);
    back.lineTo(photo.right(), base);
    back.lineTo(photo.left(), base);
    back.closeSubpath();
    p.setBrush(QColor(226, 234, 244));
    p.drawPath(back);

    QPainterPath front;
    front.moveTo(photo.left(), base - 40);
    front.lineTo(photo.left() + 150, base - 150);
    front.lineTo(photo.left() + 250, base - 70);
    front.lineTo(photo.left() + 320, base - 120);
    front.lineTo(photo.right(), base - 30);
    front.lineTo(photo.right(), base);
    front.lineTo(photo.left(), base);
    front.closeSubpath();
    QLinearGradient snow(QPointF(0, base - 150), QPointF(0, base));
    snow.setColorAt(0.0, QColor(255, 255, 255));
    snow.setColorAt(1.0, QColor(200, 214, 232));
    p.setBrush(snow);
    p.drawPath(front);

    // Shaded flanks give the white peaks their shape.
    QPainterPath shade;
    shade.moveTo(photo.left() + 150, base - 150);
    shade.lineTo(photo.left() + 250, base - 70);
    shade.lineTo(photo.left() + 175, base);
    shade.lineTo(photo.left() + 140, base);
    shade.closeSubpath();
    p.setBrush(QColor(170, 188, 212, 150));
    p.drawPath(shade);
    p.restore();
}

void DrawFramedPicture(QPainter &p)
{
    const QRectF frame(70, 40, 400, 330);
    DrawShadow(p, frame, 14, 60);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(frame, 14, 14);
    DrawLandscape(p, frame.adjusted(20, 20, -20, -20));
}

void DrawDie(QPainter &p)
{
    p.save();
    p.translate(135, 355);
    p.rotate(-14);
    const QRectF face(-95, -95, 190, 190);
    DrawShadow(p, face, 34, 90);
    QLinearGradient body(face.topLeft(), face.bottomRight());
    body.setColorAt(0.0, QColor(196, 198, 202));
    body.setColorAt(1.0, QColor(128, 131, 137));
    p.setPen(QPen(QColor(92, 95, 100), 4));
    p.setBrush(body);
    p.drawRoundedRect(face, 34, 34);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 40, 44));
    for (const QPointF pip : {QPointF(-48, -48), QPointF(0, 0), QPointF(48, 48)})
        p.drawEllipse(pip, 19, 19);
    p.restore();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int size = argc > 2 ? QByteArray(argv[2]).toInt() : 500;
    if (size <= 0)
        return 1;
    QImage logo(size, size, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 500.0, size / 500.0);
        DrawFramedPicture(p);
        DrawDie(p);
    }
    return logo.save(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("logo.png")) ? 0 : 1;
}
