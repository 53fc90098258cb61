/*
 * Draws the symbols with QPainter. Each function makes a TSymbolCanvas of the wanted side, paints
 * in design coordinates that the canvas scales to pixels, and finishes with Take, which closes the
 * painter and moves the picture out. Nothing may be drawn on the canvas after that.
 */
#include "viewer/Symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

#include "platform/Canvas.h"

namespace glim {

namespace {

constexpr int kPlaceholderSide = 48;

// A clear square picture whose painter draws smoothly in units of the 500 x 500 design.
class TSymbolCanvas {
public:
    explicit TSymbolCanvas(int side) : image_(plat::MakeBitmap(side, side))
    {
        painter_.begin(&image_);
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
        // The division is done in double: side 48 gives a factor of 0.096, which integer division
        // would turn into 0.
        painter_.scale(side / double(kSymbolSide), side / double(kSymbolSide));
    }
    QPainter &Painter() { return painter_; }
    QImage Take()
    {
        // The painter works on image_ itself, so it has to let go before the image is moved out.
        painter_.end();
        return std::move(image_);
    }

private:
    // Declared before painter_ and so destroyed after it: the painter never outlives the image it
    // paints on.
    QImage image_;
    QPainter painter_;
};

} // namespace

QImage InfoSymbol(int side)
{
    TSymbolCanvas canvas(side);
    QPainter &painter = canvas.Painter();
    painter.setBrush(QColor(0x1E, 0x78, 0xD2));
    painter.drawEllipse(QRectF(20, 20, 460, 460));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(215, 100, 70, 70));
    // Dot and stem both span x 215 to 285, which centres the "i" on 250.
    painter.drawRoundedRect(QRectF(215, 200, 70, 200), 20, 20);
    return canvas.Take();
}

QImage ErrorSymbol(int side)
{
    TSymbolCanvas canvas(side);
    QPainter &painter = canvas.Painter();
    painter.setBrush(QColor(0xD2, 0x32, 0x32));
    painter.drawEllipse(QRectF(20, 20, 460, 460));
    // Set only after the disc is drawn, so the disc gets no white outline. The width is in design
    // units and scales too: 27.5 pixels at side 250.
    painter.setPen(QPen(Qt::white, 55, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(160, 160, 340, 340);
    painter.drawLine(340, 160, 160, 340);
    return canvas.Take();
}

QImage NotAvailableSymbol(int side)
{
    TSymbolCanvas canvas(side);
    QPainter &painter = canvas.Painter();
    QPainterPath triangle;
    triangle.moveTo(250, 25);
    triangle.lineTo(480, 455);
    triangle.lineTo(20, 455);
    triangle.closeSubpath();
    // fillPath takes its own colour and leaves the painter's brush alone; the brush set next is
    // for the exclamation mark.
    painter.fillPath(triangle, QColor(0xE6, 0xA0, 0x1E));
    painter.setBrush(QColor(0x3C, 0x3C, 0x3C));
    painter.drawRoundedRect(QRectF(225, 160, 50, 180), 15, 15);
    painter.drawEllipse(QRectF(222, 365, 56, 56));
    return canvas.Take();
}

QImage PlaceholderPicture()
{
    TSymbolCanvas canvas(kPlaceholderSide);
    QPainter &painter = canvas.Painter();
    painter.setBrush(QColor(0x9A, 0x9A, 0x9A));
    painter.drawRoundedRect(QRectF(60, 60, 380, 380), 40, 40);
    return canvas.Take();
}

QImage SaveSymbol(int side)
{
    TSymbolCanvas canvas(side);
    QPainter &painter = canvas.Painter();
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
    // The stroke reaches 18 units to either side of the path, so an outline running from 40 to 460
    // covers 22 to 478 and stays inside the grid.
    painter.setPen(QPen(Qt::white, 36, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    // With the outline pen still on, shutter and label would each grow by 18 units on every side.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(130, 60, 210, 110), 12, 12); // shutter
    painter.drawRoundedRect(QRectF(110, 270, 280, 170), 16, 16); // label
    return canvas.Take();
}

} // namespace glim
