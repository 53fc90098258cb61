/*
 * Static helpers that take a colour apart, shift it, weigh its lightness and copy an image without
 * one colour. GetRGB and GetColor convert between TColor and CRGB, whose fields may lie outside a
 * byte's range; an instance holds just its three description strings.
 */
#include "early/lib/ColorUtils.h"

#include "lib/Lumo.ColorUtils.h"
#include "platform/Canvas.h"
#include "platform/Delphi.h"

namespace early {

ColorTools::ColorTools(QObject *AOwner) : QObject(AOwner)
{
    FAuthor = QStringLiteral("Lumora Software");
    FSite = QStringLiteral("https://lumorasoftware.example/");
    FVersion = QStringLiteral("1.0");
}

// The very computation of the current library's ColorShift.
plat::TColor ColorTools::ChangeColorSat(plat::TColor clr, int32_t perc) { return lumo::ColorShift(clr, perc); }

std::unique_ptr<CRGB> ColorTools::GetRGB(plat::TColor col)
{
    const plat::TColor rgb = plat::ColorToRGB(col);
    auto result = std::make_unique<CRGB>();
    result->R = plat::GetRValue(rgb);
    result->G = plat::GetGValue(rgb);
    result->B = plat::GetBValue(rgb);
    return result;
}

// Masking wraps rather than limits: 256 becomes 0 and -1 becomes 255.
plat::TColor ColorTools::GetColor(const CRGB &col) { return plat::RGB(col.R & 0xFF, col.G & 0xFF, col.B & 0xFF); }

int32_t ColorTools::CalculateLight(const CRGB &col, int32_t ofing)
{
    // Channels 255, 128 and 0 with ofing 100 sum to about 150.2; a third is about 50.1, so the
    // result is 50.
    const double sum = col.R / 255.0 * ofing + col.G / 255.0 * ofing + col.B / 255.0 * ofing;
    return static_cast<int32_t>(plat::Trunc(sum / 3));
}

QImage ColorTools::RemoveColor(const QImage &imgsrc, plat::TColor color)
{
    QImage result = plat::MakeBitmap(imgsrc.width(), imgsrc.height());
    if (result.isNull())
        return result;
    const QImage source = imgsrc.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Resolved once, so that a system colour compares as a plain RGB value.
    const plat::TColor skip = plat::ColorToRGB(color);
    for (int x = 0; x < source.width(); ++x)
        for (int y = 0; y < source.height(); ++y) {
            const QColor pixel = source.pixelColor(x, y);
            if (plat::FromQColor(pixel) != skip)
                result.setPixelColor(x, y, pixel);
        }
    return result;
}

} // namespace early
