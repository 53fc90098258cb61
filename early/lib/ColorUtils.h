#pragma once
// ColorTools: the earlier edition's colour component, working on an RGB object.
#include <QImage>
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Colors.h"

namespace early {

// Red, green and blue as plain signed integers; values outside 0..255 are allowed.
class CRGB {
public:
    int32_t R = 0;
    int32_t G = 0;
    int32_t B = 0;
};

class ColorTools : public QObject {
public:
    explicit ColorTools(QObject *AOwner = nullptr);

    QString Author() const { return FAuthor; }
    QString Site() const { return FSite; }
    QString Version() const { return FVersion; }

    // Adds perc to each channel, clamped to 0..255 (an even shift, not a percentage).
    static plat::TColor ChangeColorSat(plat::TColor clr, int32_t perc);
    // The channels of a colour (system colours resolved); the object is the caller's.
    static std::unique_ptr<CRGB> GetRGB(plat::TColor col);
    // The colour of the channels' low bytes (no clamping).
    static plat::TColor GetColor(const CRGB &col);
    // Truncated mean of the channels scaled to ofing, fields taken as they are.
    static int32_t CalculateLight(const CRGB &col, int32_t ofing);
    // A copy of imgsrc without the pixels of color; those stay transparent.
    static QImage RemoveColor(const QImage &imgsrc, plat::TColor color);

private:
    QString FAuthor, FSite, FVersion;
};

} // namespace early
