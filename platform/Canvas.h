#pragma once
// A GDI-style drawing surface over QPainter. Whole-pixel coordinates, no
// anti-aliasing for shapes (text stays smooth), half-open rectangles
// (right and bottom excluded), LineTo stops short of its end point, a clear brush
// means no fill, TextOut places the top-left corner of the text cell.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QSize>
#include <QVector>
#include <optional>

#include "platform/Colors.h"
#include "platform/Fonts.h"

namespace plat {

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    bool operator==(const TRect &) const = default;
};
inline TRect Rect(int l, int t, int r, int b) { return {l, t, r, b}; }

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// A 32-bit premultiplied bitmap of the given size, filled with transparent black.
QImage MakeBitmap(int width, int height);

class TCanvas {
public:
    // Draws on an image (pixels readable) or any paint device.
    explicit TCanvas(QImage &image);
    explicit TCanvas(QPaintDevice *device);
    // Draws through a painter that is already active (e.g. inside paintEvent).
    explicit TCanvas(QPainter &painter);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    TFont Font;
    TPen Pen;
    TBrush Brush;

    QPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);

    void FillRect(const TRect &r); // brush colour, no outline
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int w, int h);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(const QVector<QPoint> &points, Qt::FillRule rule = Qt::OddEvenFill);
    // Fills (brush) and outlines (pen) a path with the given fill rule.
    void DrawPath(const QPainterPath &path, Qt::FillRule rule);

    QSize TextExtent(const QString &text) const; // (advance width, ascent + descent)
    int TextWidth(const QString &text) const { return TextExtent(text).width(); }
    int TextHeight(const QString &text) const { return TextExtent(text).height(); }
    void TextOut(int x, int y, const QString &text);

    // Pixels, readable only on an image canvas (else clBlack / ignored).
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    void Draw(int x, int y, const QImage &image);
    void StretchDraw(const TRect &r, const QImage &image, bool smooth = false);

    QPainter &Painter() { return *painter_; }
    QImage *Image() const { return image_; }

private:
    void ApplyPen();
    void ApplyBrush();
    QRectF OutlineRect(int x1, int y1, int x2, int y2) const;

    std::optional<QPainter> ownPainter_;
    QPainter *painter_ = nullptr;
    QImage *image_ = nullptr;
    QPoint penPos_;
};

} // namespace plat
