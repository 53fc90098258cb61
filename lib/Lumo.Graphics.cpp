#include "lib/Lumo.Graphics.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/Delphi.h"
#include "platform/FontAnswers.h"
#include "platform/Canvas.h"

namespace lumo {

namespace {
constexpr auto kBitmapFormat = QImage::Format_ARGB32_Premultiplied;

uint8_t Premultiply(int channel, int alpha) { return static_cast<uint8_t>(channel * alpha / 255); }

QRgb PremultipliedPixel(int r, int g, int b, int a)
{
    return qRgba(Premultiply(r, a), Premultiply(g, a), Premultiply(b, a), a);
}

// Truecolour and grey pixels with alpha: Format_ARGB32 holds them unpremultiplied,
// exactly as the file stores them at 8 bits.
void PremultiplyDirect(QImage &bitmap, const QImage &source, bool grey)
{
    const QImage straight = source.convertToFormat(QImage::Format_ARGB32);
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = in[x];
            const int green = grey ? qRed(p) : qGreen(p), blue = grey ? qRed(p) : qBlue(p);
            out[x] = PremultipliedPixel(qRed(p), green, blue, qAlpha(p));
        }
    }
}

// Palette pixels: colour and tRNS alpha of each pixel's palette entry.
void PremultiplyIndexed(QImage &bitmap, const QImage &indexed)
{
    const QList<QRgb> palette = indexed.colorTable();
    const int width = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar *in = indexed.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = in[x] < palette.size() ? palette[in[x]] : qRgba(0, 0, 0, 255);
            out[x] = PremultipliedPixel(qRed(p), qGreen(p), qBlue(p), qAlpha(p));
        }
    }
}

void DrawBitmap(plat::TCanvas &canvas, const plat::TRect &rect, const QImage &bitmap, uint8_t opacity)
{
    if (bitmap.isNull() || bitmap.width() == 0 || bitmap.height() == 0)
        return;
    QPainter &painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(opacity / 255.0);
    // Pixel centres at half-pixel positions: the destination's edges are the pixel edges.
    painter.drawImage(QRectF(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top), bitmap,
                      QRectF(0, 0, bitmap.width(), bitmap.height()));
    painter.restore();
}
} // namespace

void PngToBitmap(QImage &bitmap, const plat::TPicture &png)
{
    if (png.Empty()) {
        bitmap = QImage(0, 0, kBitmapFormat);
        return;
    }
    const bool partial = png.PngTransparency == plat::TPngTransparency::ptPartialTransparency;
    const bool indexed = png.PngColorType == 3 && !png.PngIndexed.isNull();
    if (!partial || png.PngBitDepth != 8 || (png.PngColorType == 3 && !indexed)) {
        bitmap = png.Image.convertToFormat(kBitmapFormat);
        return;
    }
    bitmap = plat::MakeBitmap(png.Width(), png.Height());
    if (bitmap.isNull())
        return;
    if (png.PngColorType == 3)
        PremultiplyIndexed(bitmap, png.PngIndexed);
    else
        PremultiplyDirect(bitmap, png.Image, png.PngColorType != 6);
}

void GraphicToBitmap(QImage &bitmap, const plat::TPicture &picture)
{
    if (picture.IsPng)
        PngToBitmap(bitmap, picture);
    else
        bitmap = picture.Image.convertToFormat(kBitmapFormat);
}

namespace {

// What a PNG picture's bitmap is made from.
struct TPngSource {
    qint64 image = 0, indexed = 0;
    int colorType = -1, bitDepth = 0;
    plat::TPngTransparency transparency = plat::TPngTransparency::ptNone;
    bool operator==(const TPngSource &) const = default;

    static TPngSource Of(const plat::TPicture &png)
    {
        return {.image = png.Image.cacheKey(),
                .indexed = png.PngIndexed.cacheKey(),
                .colorType = png.PngColorType,
                .bitDepth = png.PngBitDepth,
                .transparency = png.PngTransparency};
    }
};

// The bitmaps of the last PNG pictures drawn: a button draws its picture on every
// paint (each step of a fade), and premultiplying a 500 x 500 picture each time
// is wasted work. Shared by all threads, so one can convert a picture before the
// interface thread first draws it.
class TBitmapCache {
public:
    static TBitmapCache &Shared()
    {
        static TBitmapCache cache;
        return cache;
    }

    QImage BitmapOf(const plat::TPicture &png)
    {
        const TPngSource source = TPngSource::Of(png);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto hit = std::find_if(kept_.begin(), kept_.end(), [&](const TEntry &e) { return e.source == source; });
            if (hit != kept_.end()) {
                std::rotate(kept_.begin(), hit, hit + 1); // the most recent first
                return kept_.front().bitmap;
            }
        }
        QImage bitmap;
        PngToBitmap(bitmap, png); // outside the lock: other pictures need not wait
        const std::lock_guard<std::mutex> lock(mutex_);
        if (kept_.size() == kKept)
            kept_.pop_back();
        kept_.insert(kept_.begin(), TEntry{.source = source, .bitmap = bitmap});
        return bitmap;
    }

private:
    struct TEntry {
        TPngSource source;
        QImage bitmap;
    };
    static constexpr size_t kKept = 2;
    std::mutex mutex_;
    std::vector<TEntry> kept_;
};

} // namespace

void DrawHighQuality(plat::TCanvas &canvas, const plat::TRect &rect, const plat::TPicture &picture, uint8_t opacity)
{
    if (picture.Empty())
        return;
    DrawBitmap(canvas, rect, picture.IsPng ? TBitmapCache::Shared().BitmapOf(picture) : picture.Image, opacity);
}

void PrepareToDraw(const plat::TPicture &picture)
{
    if (picture.IsPng && !picture.Empty())
        TBitmapCache::Shared().BitmapOf(picture);
}

namespace {

// Whether the text at this size stays strictly inside the box (the growth test).
bool StrictlyInside(plat::TCanvas &canvas, const QString &text, int size, int width, int height)
{
    canvas.Font.SetSize(size);
    const QSize extent = canvas.TextExtent(text);
    return extent.width() < width && extent.height() < height;
}

// The size found is the one a walk from 11 upwards and then down gives: the first
// size that no longer stays strictly inside, less one, or below 11 the first that
// fits. Every new size costs a font engine (and for a glyph the default font
// lacks, a search through the fallback fonts), so instead of walking from 11 the
// search starts where the extent at 11 predicts and steps from there; the extent
// grows with the size, so the result is the walk's.
int FittingSize(plat::TCanvas &canvas, const QString &text, int width, int height)
{
    canvas.Font.SetSize(11);
    const QSize at11 = canvas.TextExtent(text);
    if (at11.width() < width && at11.height() < height) {
        const double scale = std::min(double(width) / std::max(1, at11.width()),
                                      double(height) / std::max(1, at11.height()));
        int size = std::clamp(int(11 * scale), 12, 4096);
        if (StrictlyInside(canvas, text, size, width, height)) {
            while (StrictlyInside(canvas, text, size + 1, width, height))
                ++size;
        } else {
            while (--size > 11 && !StrictlyInside(canvas, text, size, width, height)) {
            }
        }
        canvas.Font.SetSize(size);
        return size;
    }
    int size = 11;
    QSize extent;
    do {
        --size;
        canvas.Font.SetSize(size);
        extent = canvas.TextExtent(text);
    } while ((extent.width() > width || extent.height() > height) && size != 1);
    return size;
}

} // namespace

QString FittedSizeKey(const plat::TFont &font, const QString &text, int width, int height)
{
    return QStringLiteral("fit|%1|%2|%3|").arg(font.FaceKey()).arg(width).arg(height) + text;
}

// The size is remembered from one run to the next (the answer is the same for the
// same installed fonts): the first frame's glyph icons then load one size each.
int FitFontToBox(plat::TCanvas &canvas, const QString &text, int width, int height)
{
    if (text.isEmpty())
        return 0;
    plat::TFontAnswers *known = plat::InstalledFontAnswers();
    if (known == nullptr)
        return FittingSize(canvas, text, width, height);
    const QString key = FittedSizeKey(canvas.Font, text, width, height);
    if (const std::optional<QString> answer = known->Find(key)) {
        bool number = false;
        const int size = answer->toInt(&number);
        if (number && size >= 1) {
            canvas.Font.SetSize(size);
            return size;
        }
    }
    const int size = FittingSize(canvas, text, width, height);
    known->Remember(key, QString::number(size));
    return size;
}

void GradientFillHorizontal(plat::TCanvas &canvas, const plat::TRect &rect, plat::TColor left, plat::TColor right)
{
    const plat::TColor from = plat::ColorToRGB(left);
    const plat::TColor to = plat::ColorToRGB(right);
    const int w = rect.Right - rect.Left;
    if (w <= 0)
        return;
    const int r0 = plat::GetRValue(from), g0 = plat::GetGValue(from), b0 = plat::GetBValue(from);
    const double stepR = double(plat::GetRValue(to) - r0) / w;
    const double stepG = double(plat::GetGValue(to) - g0) / w;
    const double stepB = double(plat::GetBValue(to) - b0) / w;
    for (int i = 0; i < w; ++i) {
        // Ceil toward +infinity: a falling channel rounds toward the left colour.
        canvas.Pen.Color = plat::RGB(int(r0 + plat::Ceil(i * stepR)), int(g0 + plat::Ceil(i * stepG)),
                                     int(b0 + plat::Ceil(i * stepB)));
        canvas.MoveTo(rect.Left + i, rect.Top);
        canvas.LineTo(rect.Left + i, rect.Bottom);
    }
}

} // namespace lumo
