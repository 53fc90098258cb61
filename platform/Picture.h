#pragma once
// A picture as the library handles it: the decoded pixels plus the facts of its
// source format that drawing decisions depend on (a PNG's colour type, bit depth
// and kind of transparency).
#include <QByteArray>
#include <QImage>
#include <QString>

namespace plat {

enum class TPngTransparency { ptNone, ptBitTransparency, ptPartialTransparency };

struct TPicture {
    QImage Image;            // decoded pixels (null when empty)
    bool IsPng = false;      // the source was a PNG file
    int PngColorType = -1;   // IHDR colour type (0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA)
    int PngBitDepth = 0;     // IHDR bit depth
    TPngTransparency PngTransparency = TPngTransparency::ptNone;
    // Colour-type-3 pictures: palette (0xAARRGGBB with the tRNS alpha) and per-pixel indices.
    QImage PngIndexed;       // Format_Indexed8 with the palette, only for colour type 3 at 8 bits

    bool Empty() const { return Image.isNull() || Image.width() == 0 || Image.height() == 0; }
    int Width() const { return Image.width(); }
    int Height() const { return Image.height(); }

    static TPicture FromData(const QByteArray &data);
    static TPicture FromFile(const QString &path);
    static TPicture FromImage(const QImage &image); // a plain bitmap
    // What FromData gives for this image saved as a PNG (8-bit RGB, or RGBA when it
    // has alpha), without encoding and decoding it.
    static TPicture AsPng(QImage image);
};

} // namespace plat
