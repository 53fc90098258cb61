#include "controls/icons/Lumo.StandardIcons.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/Delphi.h"
#include "controls/icons/Lumo.IconAccessible.h"
#include "platform/Exceptions.h"
#include "platform/ScaledBitmap.h"
#include "platform/StyleManager.h"

namespace lumo {

namespace {

struct DiscColors {
    plat::TColor pen;
    plat::TColor fill;
};

DiscColors DiscColorsOf(LumoIconType icon)
{
    switch (icon) {
    case ciconCheckmark:
        return {0x16F900, 0x00E900};
    case ciconError:
        return {0x030085, 0x240EFF};
    default: // question and information
        return {0xFF1100, 0xFF3E13};
    }
}

// Icons whose shape does not cover what a disc covered.
bool UncoversDisc(LumoIconType icon)
{
    return icon == ciconWarning || icon == ciconStar || icon == ciconNone;
}

void DrawDisc(plat::TCanvas &canvas, LumoIconType icon, int W, int H, int pw)
{
    const int h = pw / 2;
    const DiscColors colors = DiscColorsOf(icon);
    canvas.Pen = {colors.pen, pw, plat::TPenStyle::psSolid};
    canvas.Brush = {colors.fill, plat::TBrushStyle::bsSolid};
    canvas.Ellipse(h, h, W - h, H - h);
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

// A bold white glyph centred in the control.
void DrawCentredGlyph(plat::TCanvas &canvas, const QString &glyph, int W, int H)
{
    UseGlyphFont(canvas, plat::clWhite, int(plat::Trunc(std::min(W, H) / 1.8)));
    const QSize extent = canvas.TextExtent(glyph);
    canvas.TextOut(W / 2 - extent.width() / 2, H / 2 - extent.height() / 2, glyph);
}

void DrawWarning(plat::TCanvas &canvas, int W, int H, int pw)
{
    const int h = pw / 2;
    canvas.Pen = {plat::clBlack, pw, plat::TPenStyle::psSolid};
    canvas.Brush = {0x00F6FF, plat::TBrushStyle::bsSolid};
    canvas.Polygon({QPoint(W / 2, h), QPoint(h, H - h), QPoint(W - h, H - h)});
    UseGlyphFont(canvas, plat::clBlack, int(plat::Trunc(std::min(W, H) / 2.4)));
    const QSize extent = canvas.TextExtent(QStringLiteral("!"));
    canvas.TextOut(W / 2 - extent.width() / 2, int(plat::Trunc(H / 1.7)) - extent.height() / 2, QStringLiteral("!"));
}

} // namespace

CStandardIcon::CStandardIcon(QWidget *AOwner)
    : QWidget(AOwner), FAuthor(QStringLiteral("Lumora Software")), FSite(QStringLiteral("https://lumorasoftware.example/")),
      FVersion(QStringLiteral("1.1"))
{
    RegisterIconAccessible();
    resize(60, 60);
    // The control takes mouse input itself (it is not click-through).
    setMouseTracking(true);
}

CStandardIcon::~CStandardIcon() = default;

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

plat::TColor CStandardIcon::Color() const
{
    if (FParentColor && parentWidget() != nullptr)
        return plat::FromQColor(parentWidget()->palette().color(QPalette::Window));
    return FColor;
}

void CStandardIcon::SetColor(plat::TColor value)
{
    FColor = value;
    FParentColor = false;
    Paint();
}

void CStandardIcon::SetParentColor(bool value)
{
    // Switched off, the icon keeps the colour it last took from its parent.
    if (FParentColor && !value)
        FColor = Color();
    FParentColor = value;
    Paint();
}

void CStandardIcon::SetParentBackground(bool value)
{
    FParentBackground = value;
    RepaintFully();
}

void CStandardIcon::Invalidate()
{
    update();
    Paint();
}

// Draws over the current picture now when the control is on screen; otherwise the
// first paint of the window does it.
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

void CStandardIcon::SquareUp()
{
    if (!FProport)
        return;
    if (height() > width())
        resize(width(), width());
    else
        resize(height(), height());
}

// The drawn picture matches the control's size at its screen's device pixel ratio;
// moved to a screen of another ratio, it starts again at that resolution.
bool CStandardIcon::SurfaceFits() const
{
    const qreal ratio = devicePixelRatioF();
    return FSurface.devicePixelRatio() == ratio &&
           FSurface.size() == QSize(plat::DeviceExtent(width(), ratio), plat::DeviceExtent(height(), ratio));
}

void CStandardIcon::PaintSurface()
{
    FPaintDue = false;
    SquareUp();
    if (!SurfaceFits())
        FSurface = plat::MakeScaledBitmap(width(), height(), devicePixelRatioF());
    // Only an explicit hide() counts as "not visible"; a control whose window is not
    // shown yet still draws (for example when rendered into an image).
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden())
        return;
    plat::TCanvas canvas(FSurface);
    if (!FParentBackground) {
        canvas.Brush = {plat::TStyleManager::StyleColor(Color()), plat::TBrushStyle::bsSolid};
        canvas.FillRect(plat::Rect(0, 0, width(), height()));
    }
    DrawIcon(canvas, width(), height());
}

void CStandardIcon::DrawIcon(plat::TCanvas &canvas, int W, int H) const
{
    const int pw = FWidth * W / 100;
    switch (FIcon) {
    case ciconCheckmark:
        DrawDisc(canvas, FIcon, W, H, pw);
        DrawCheckMark(canvas, W, H, pw);
        break;
    case ciconError:
        DrawDisc(canvas, FIcon, W, H, pw);
        DrawCross(canvas, W, H, pw);
        break;
    case ciconQuestion:
        DrawDisc(canvas, FIcon, W, H, pw);
        DrawCentredGlyph(canvas, QStringLiteral("?"), W, H);
        break;
    case ciconInformation:
        DrawDisc(canvas, FIcon, W, H, pw);
        DrawCentredGlyph(canvas, QStringLiteral("i"), W, H);
        break;
    case ciconWarning:
        DrawWarning(canvas, W, H, pw);
        break;
    case ciconStar:
        MakeStar(canvas, W / 2, H / 15, int(plat::Trunc(W / 1.75)), 0x00FFFF, H / 20, 0x01BAF8);
        break;
    case ciconNone:
        break;
    }
}

TPent CStandardIcon::MakePent(int X, int Y, int L)
{
    const int DX1 = int(plat::Trunc(L * 0.809));
    const int DY1 = int(plat::Trunc(L * 0.588));
    const int DX2 = L / 2;
    const int DY2 = int(plat::Trunc(L * 3.078 / 2));
    return {QPoint(X, Y), QPoint(X - DX1, Y + DY1), QPoint(X - DX2, Y + DY2), QPoint(X + DX2, Y + DY2),
            QPoint(X + DX1, Y + DY1)};
}

void CStandardIcon::DrawPentacle(plat::TCanvas &canvas, const TPent &P)
{
    canvas.MoveTo(P[0].x(), P[0].y());
    for (int corner : {2, 4, 1, 3, 0})
        canvas.LineTo(P[corner].x(), P[corner].y());
}

QPainterPath CStandardIcon::PentaclePath(const TPent &P)
{
    QPainterPath path(P[0]);
    for (int corner : {2, 4, 1, 3})
        path.lineTo(P[corner]);
    path.closeSubpath();
    return path;
}

void CStandardIcon::MakeStar(plat::TCanvas &canvas, int cX, int cY, int size, plat::TColor Colour, int bordersize,
                             plat::TColor bordercolor)
{
    const plat::TPen savedPen = canvas.Pen;
    canvas.Pen.Style = plat::TPenStyle::psClear; // filled only, no outline
    canvas.Brush = {bordersize != 0 ? bordercolor : Colour, plat::TBrushStyle::bsSolid};
    canvas.DrawPath(PentaclePath(MakePent(cX, cY, size)), Qt::WindingFill);
    if (bordersize != 0) {
        // The border is the rim of the larger star left around a smaller one.
        canvas.Brush.Color = Colour;
        const TPent inner = MakePent(cX, cY + int(plat::Trunc(bordersize / 1.2)), size - bordersize);
        canvas.DrawPath(PentaclePath(inner), Qt::WindingFill);
    }
    canvas.Pen = savedPen;
}

void CStandardIcon::paintEvent(QPaintEvent *)
{
    plat::Guard([&] {
        if (FPaintDue || !SurfaceFits())
            PaintSurface();
        QPainter painter(this);
        painter.drawImage(0, 0, FSurface);
    });
}

void CStandardIcon::enterEvent(QEnterEvent *)
{
    plat::Guard([&] { Q_EMIT OnMouseEnter(); });
}

void CStandardIcon::leaveEvent(QEvent *)
{
    plat::Guard([&] { Q_EMIT OnMouseLeave(); });
}

void CStandardIcon::mousePressEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        FPressed = event->button() == Qt::LeftButton;
        const QPoint at = event->position().toPoint();
        Q_EMIT OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
    });
}

void CStandardIcon::mouseReleaseEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(at);
        FPressed = false;
        if (click)
            Q_EMIT OnClick();
        Q_EMIT OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
    });
}

void CStandardIcon::mouseMoveEvent(QMouseEvent *event)
{
    plat::Guard([&] {
        const QPoint at = event->position().toPoint();
        Q_EMIT OnMouseMove(event->modifiers(), at.x(), at.y());
    });
}

} // namespace lumo
