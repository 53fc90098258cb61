#include "controls/button/Lumo.GlyphImages.h"

#include <QByteArray>
#include <QCache>
#include <QPainter>
#include <QStringList>
#include <QtEndian>

#include <cmath>
#include <cstring>

#include "lib/Lumo.Graphics.h"
#include "platform/FontAnswers.h"
#include "platform/ScaledBitmap.h"

namespace lumo {

namespace {

QImage DrawGlyph(const QString &glyph, plat::TFont font, const GlyphImage &box, plat::TColor color, qreal ratio)
{
    QImage image =
        plat::MakeScaledBitmap(box.extent.width() + 2 * box.margin, box.extent.height() + 2 * box.margin, ratio);
    plat::TCanvas canvas(image);
    font.Color = color;
    canvas.Font = font;
    canvas.Brush.Style = plat::TBrushStyle::bsClear;
    canvas.TextOut(box.margin, box.margin, glyph);
    return image;
}

// Whether every pixel is white at some coverage (premultiplied: all four channels equal).
bool OnlyWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (qRed(row[x]) != alpha || qGreen(row[x]) != alpha || qBlue(row[x]) != alpha)
                return false;
        }
    }
    return true;
}

GlyphImage MakeGlyphImage(const QString &glyph, plat::TFont font, int boxWidth, int boxHeight, qreal ratio)
{
    GlyphImage entry;
    QImage scratch = plat::MakeBitmap(1, 1);
    {
        plat::TCanvas screen(scratch); // its font is the default font
        entry.size = FitFontToBox(screen, glyph, boxWidth, boxHeight);
    }
    font.SetSize(entry.size);
    {
        plat::TCanvas measure(scratch);
        measure.Font = font;
        entry.extent = measure.TextExtent(glyph);
    }
    entry.margin = entry.extent.height() / 2 + 1;
    entry.image = DrawGlyph(glyph, font, entry, plat::clWhite, ratio);
    // A colour glyph shows colours of its own when drawn in white; only an all-white
    // one may follow the text colour, which drawing it in red tells. (A colour
    // emoji is a bitmap decoded on every draw: one draw less.)
    entry.tinted = OnlyWhite(entry.image) && DrawGlyph(glyph, font, entry, plat::clRed, ratio) != entry.image;
    return entry;
}

// The text form: a version, the measures, the ratio, then the premultiplied
// pixels row by row, compressed, in base64.
const QString kTextVersion = QStringLiteral("g1");
constexpr int kLargestSide = 1024; // far beyond any icon box

QByteArray Pixels(const QImage &image)
{
    const QImage bitmap = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray pixels;
    pixels.reserve(qsizetype(bitmap.width()) * bitmap.height() * 4);
    for (int y = 0; y < bitmap.height(); ++y)
        pixels.append(reinterpret_cast<const char *>(bitmap.constScanLine(y)), qsizetype(bitmap.width()) * 4);
    return pixels;
}

// The pixels back as a picture; nothing unless they fill width x height exactly.
std::optional<QImage> PictureOf(const QByteArray &compressed, int width, int height)
{
    const qsizetype length = qsizetype(width) * height * 4;
    // qCompress puts the length first: a damaged one must not ask for a huge block.
    if (compressed.size() < 4 || qFromBigEndian<quint32>(compressed.constData()) != quint32(length))
        return std::nullopt;
    const QByteArray pixels = qUncompress(compressed);
    if (pixels.size() != length)
        return std::nullopt;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * width * 4, size_t(width) * 4);
    return image;
}

} // namespace

QString GlyphImageKey(const QString &glyph, const plat::TFont &font, int boxWidth, int boxHeight, qreal ratio)
{
    // The whole face: a bold or underlined glyph is another picture.
    return QStringLiteral("glyph-image|%1|%2|%3|%4|%5")
        .arg(glyph, font.FaceKey())
        .arg(boxWidth)
        .arg(boxHeight)
        .arg(ratio);
}

GlyphImage RenderedGlyph(const QString &glyph, const plat::TFont &font, int boxWidth, int boxHeight, qreal ratio)
{
    // The pictures drawn last, ready to paint (the store keeps them as text); the
    // least recently used goes first. They belong to the store they went into.
    static QCache<QString, GlyphImage> cache(64);
    static uint64_t cacheStore = 0;
    plat::TFontAnswers *known = plat::InstalledFontAnswers();
    if (const uint64_t store = known ? known->Id() : 0; store != cacheStore) {
        cache.clear();
        cacheStore = store;
    }
    const QString key = GlyphImageKey(glyph, font, boxWidth, boxHeight, ratio);
    if (const GlyphImage *hit = cache.object(key))
        return *hit;
    std::optional<GlyphImage> entry;
    if (const std::optional<QString> text = known ? known->Find(key) : std::nullopt)
        entry = GlyphImageFromText(*text);
    if (!entry) {
        entry = MakeGlyphImage(glyph, font, boxWidth, boxHeight, ratio);
        if (known)
            known->Remember(key, GlyphImageToText(*entry));
    }
    cache.insert(key, new GlyphImage(*entry));
    return *entry;
}

QImage GlyphInColor(const GlyphImage &glyph, plat::TColor color)
{
    if (!glyph.tinted)
        return glyph.image;
    QImage image(glyph.image.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(glyph.image.devicePixelRatio());
    image.fill(plat::ToQColor(color));
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, glyph.image);
    return image;
}

QString GlyphImageToText(const GlyphImage &glyph)
{
    const QStringList fields = {kTextVersion,
                                QString::number(glyph.size),
                                QString::number(glyph.extent.width()),
                                QString::number(glyph.extent.height()),
                                QString::number(glyph.margin),
                                QString::number(glyph.tinted ? 1 : 0),
                                QString::number(glyph.image.width()),
                                QString::number(glyph.image.height()),
                                QString::number(glyph.image.devicePixelRatio(), 'g', 17),
                                QString::fromLatin1(qCompress(Pixels(glyph.image)).toBase64())};
    return fields.join(QLatin1Char(' '));
}

std::optional<GlyphImage> GlyphImageFromText(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(' '));
    if (fields.size() != 10 || fields[0] != kTextVersion)
        return std::nullopt;
    int numbers[7];
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        numbers[i] = fields[i + 1].toInt(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > kLargestSide)
            return std::nullopt;
    }
    const auto [size, extentWidth, extentHeight, margin, tinted, width, height] = numbers;
    bool ok = false;
    const double ratio = fields[8].toDouble(&ok);
    if (!ok || !std::isfinite(ratio) || ratio <= 0 || tinted > 1)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(fields[9].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    std::optional<QImage> image = PictureOf(*decoded, width, height);
    if (!image)
        return std::nullopt;
    image->setDevicePixelRatio(ratio);
    return GlyphImage{.size = size,
                      .extent = QSize(extentWidth, extentHeight),
                      .margin = margin,
                      .image = *image,
                      .tinted = tinted == 1};
}

} // namespace lumo
