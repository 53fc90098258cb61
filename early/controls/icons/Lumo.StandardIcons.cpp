#include "early/controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/Delphi.h"
#include "platform/Exceptions.h"

namespace early {

namespace {

// Icons whose shape does not cover what a disc covered.
bool UncoversDisc(LumoIconType icon) { return icon == ciconWarning || icon == ciconStar; }

void DrawDisc(plat::TCanvas &canvas, LumoIconType icon, int W, int H)
{
    plat::TColor pen = 0xFF1100, fill = 0xFF3E13; // question and information
    if (icon == ciconCheckmark) {
        pen = 0x16F900;
        fill = 0x00E900;
    } else if (icon == ciconError) {
        pen = 0x030085;
        fill = 0x240EFF;
    }
    canvas.Pen = {pen, 2, plat::TPenStyle::psSolid};
    canvas.Brush = {fill, plat::TBrushStyle::bsSolid};
    canvas.Ellipse(0, 0, W, H);
}

void UseWhitePen(plat::TCanvas &canvas, int pw) { canvas.Pen = {plat::clWhite, pw, plat::TPenStyle::psSolid}; }

void DrawCheckMark(plat::TCanvas &canvas, int W, int H, int pw)
{
    UseWhitePen(canvas, pw);
    canvas.MoveTo(int(plat::Trunc(W / 4.9)), int(plat::Trunc(H / 1.9)));
    canvas.LineTo(int(plat::Trunc(W / 2.5)), int(plat::Trunc(H / 1.4)));
    canvas.LineTo(int(plat::Trunc(W / 1.35)), int(plat::Trunc(H / 3.6)));
}

void DrawCross(plat::TCanvas &canvas, int W, int H, int pw)
{
    UseWhitePen(canvas, pw);
    const int a = int(plat::Trunc(W / 3.0));
    const int c = int(plat::Trunc(H / 3.0));
    canvas.MoveTo(a, c);
    canvas.LineTo(W - a, H - c);
    canvas.MoveTo(W - a, c);
    canvas.LineTo(a, H - c);
}

void UseGlyphFont(plat::TCanvas &canvas, plat::TColor color, int points)
{
    canvas.Font = plat::TFont();
    canvas.Font.Name = QStringLiteral("Segoe UI");
    canvas.Font.Bold = true;
    canvas.Font.Color = color;
    canvas.Font.SetSize(points);
    canvas.Brush.Style = plat::TBrushStyle::bsClear;
}

void DrawCentredGlyph(plat::TCanvas &canvas, const QString &glyph, int W, int H)
{
    UseGlyphFont(canvas, plat::clWhite, int(plat::Trunc(std::min(W, H) / 1.8)));
    const QSize extent = canvas.TextExtent(glyph);
    canvas.TextOut(W / 2 - extent.width() / 2, H / 2 - extent.height() / 2, glyph);
}

void DrawWarning(plat::TCanvas &canvas, int W, int H)
{
    canvas.Pen = {plat::clBlack, 2, plat::TPenStyle::psSolid};
    canvas.Brush = {0x00F6FF, plat::TBrushStyle::bsSolid};
    canvas.Polygon({QPoint(W / 2, 0), QPoint(0, H), QPoint(W, H)});
    UseGlyphFont(canvas, plat::clBlack, int(plat::Trunc(std::min(W, H) / 1.8)));
    const QSize extent = canvas.TextExtent(QStringLiteral("!"));
    canvas.TextOut(W / 2 - extent.width() / 2, int(plat::Trunc(H / 1.7)) - extent.height() / 2, QStringLiteral("!"));
}

} // namespace

CStandardIcon::CStandardIcon(QWidget *AOwner)
    : QWidget(AOwner), FAuthor(QStringLiteral("Lumora Software")), FSite(QStringLiteral("https://lumorasoftware.example/")),
      FVersion(QStringLiteral("1.1"))
{
    resize(60, 60);
}

void CStandardIcon::SetIcon(LumoIconType value)
{
    const bool full = UncoversDisc(value) || UncoversDisc(FIcon);
    FIcon = value;
    if (full)
        RepaintFully();
    else
        Paint();
}

void CStandardIcon::SetProport(bool value)
{
    FProport = value;
    Paint();
}

void CStandardIcon::SetWid(int value)
{
    FWidth = value;
    Paint();
}

void CStandardIcon::Invalidate()
{
    update();
    Paint();
}

void CStandardIcon::Paint()
{
    if (!isVisible()) {
        FPaintDue = true;
        return;
    }
    PaintSurface();
    update();
}

void CStandardIcon::RepaintFully()
{
    FSurface = QImage();
    Paint();
}

// Draws over the current picture; with Proportional the control becomes square first.
void CStandardIcon::PaintSurface()
{
    FPaintDue = false;
    if (FProport)
        resize(std::min(width(), height()), std::min(width(), height()));
    if (FSurface.size() != size())
        FSurface = plat::MakeBitmap(width(), height());
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden())
        return;
    plat::TCanvas canvas(FSurface);
    DrawIcon(canvas, width(), height());
}

void CStandardIcon::DrawIcon(plat::TCanvas &canvas, int W, int H) const
{
    const int pw = FWidth * W / 100;
    switch (FIcon) {
    case ciconCheckmark:
        DrawDisc(canvas, FIcon, W, H);
        DrawCheckMark(canvas, W, H, pw);
        break;
    case ciconError:
        DrawDisc(canvas, FIcon, W, H);
        DrawCross(canvas, W, H, pw);
        break;
    case ciconQuestion:
        DrawDisc(canvas, FIcon, W, H);
        DrawCentredGlyph(canvas, QStringLiteral("?"), W, H);
        break;
    case ciconInformation:
        DrawDisc(canvas, FIcon, W, H);
        DrawCentredGlyph(canvas, QStringLiteral("i"), W, H);
        break;
    case ciconWarning:
        DrawWarning(canvas, W, H);
        break;
    case ciconStar:
        CSystem::MakeStar(canvas, W / 2, H / 15, int(plat::Trunc(W / 1.75)), 0x00FFFF, H / 20, 0x01BAF8);
        break;
    }
}

void CStandardIcon::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (FPaintDue || FSurface.size() != size())
            PaintSurface();
        QPainter painter(this);
        painter.drawImage(0, 0, FSurface);
    });
}

void CStandardIcon::mousePressEvent(QMouseEvent *event)
{
    FPressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    FPressed = false;
    if (click)
        plat::Guard([&] { Q_EMIT OnClick(); });
    QWidget::mouseReleaseEvent(event);
}

} // namespace early
