#include "viewer/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace glim {

namespace {

constexpr int kSide = 500;

QImage Canvas()
{
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void Smooth(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
}

} // namespace

QImage InfoSymbol()
{
    QImage image = Canvas();
    QPainter painter(&image);
    Smooth(painter);
    painter.setBrush(QColor(0x1E, 0x78, 0xD2));
    painter.drawEllipse(QRectF(20, 20, 460, 460));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(215, 100, 70, 70));
    painter.drawRoundedRect(QRectF(215, 200, 70, 200), 20, 20);
    return image;
}

QImage ErrorSymbol()
{
    QImage image = Canvas();
    QPainter painter(&image);
    Smooth(painter);
    painter.setBrush(QColor(0xD2, 0x32, 0x32));
    painter.drawEllipse(QRectF(20, 20, 460, 460));
    painter.setPen(QPen(Qt::white, 55, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(160, 160, 340, 340);
    painter.drawLine(340, 160, 160, 340);
    return image;
}

QImage NotAvailableSymbol()
{
    QImage image = Canvas();
    QPainter painter(&image);
    Smooth(painter);
    QPainterPath triangle;
    triangle.moveTo(250, 25);
    triangle.lineTo(480, 455);
    triangle.lineTo(20, 455);
    triangle.closeSubpath();
    painter.fillPath(triangle, QColor(0xE6, 0xA0, 0x1E));
    painter.setBrush(QColor(0x3C, 0x3C, 0x3C));
    painter.drawRoundedRect(QRectF(225, 160, 50, 180), 15, 15);
    painter.drawEllipse(QRectF(222, 365, 56, 56));
    return image;
}

QImage PlaceholderPicture()
{
    QImage image = Canvas();
    QPainter painter(&image);
    Smooth(painter);
    painter.setBrush(QColor(0x9A, 0x9A, 0x9A));
    painter.drawRoundedRect(QRectF(60, 60, 380, 380), 40, 40);
    return image;
}

QImage SaveSymbol()
{
    QImage image = Canvas();
    QPainter painter(&image);
    Smooth(painter);
    // A diskette in white, drawn to sit on a coloured button face.
    QPainterPath body;
    body.moveTo(60, 40);
    body.lineTo(370, 40);
    body.lineTo(460, 130);
    body.lineTo(460, 440);
    body.quadTo(460, 460, 440, 460);
    body.lineTo(60, 460);
    body.quadTo(40, 460, 40, 440);
    body.lineTo(40, 60);
    body.quadTo(40, 40, 60, 40);
    painter.setPen(QPen(Qt::white, 36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(130, 60, 210, 110), 12, 12); // shutter
    painter.drawRoundedRect(QRectF(110, 270, 280, 170), 16, 16); // label
    return image;
}

} // namespace glim
