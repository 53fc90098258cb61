#include "lib/Lumo.Components.h"

#include <QDateTime>
#include <cstdlib>

#include "lib/Lumo.ColorUtils.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"

namespace lumo {

plat::TColor customaccent = 0xC57517;

namespace {
constexpr plat::TColor kDefaultAccent = 0xD77800;
constexpr plat::TColor kNoAccent = 0xD47800;
constexpr int64_t kCacheSeconds = 30;
constexpr int kLightest = 155;
constexpr int kDarkest = 110;

struct AccentCache {
    plat::TColor accent = kDefaultAccent;
    plat::TColor adjusted = kDefaultAccent;
    // Day zero of the date-time scale, so the first request always reads.
    QDateTime lastRead = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
};
AccentCache cache;

// The system stores $FFbbggrr; the remainder by $FF000000 is the colour itself.
// A value below $FF000000 stays whole.
plat::TColor StoredAccent()
{
    plat::TRegistry registry(plat::KEY_READ);
    registry.SetRootKey(plat::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")) ||
        !registry.ValueExists(QStringLiteral("AccentColor")))
        return kDefaultAccent;
    const auto stored = static_cast<uint32_t>(registry.ReadInteger(QStringLiteral("AccentColor")));
    return static_cast<plat::TColor>(stored % 0xFF000000u);
}

plat::TColor Adjusted(plat::TColor accent)
{
    // Measured on the three low bytes as they stand, without colour conversion.
    const int lightness = (plat::GetRValue(accent) + plat::GetGValue(accent) + plat::GetBValue(accent)) / 3;
    if (lightness < kDarkest)
        return ColorShift(accent, kDarkest - lightness);
    if (lightness > kLightest)
        return ColorShift(accent, kLightest - lightness);
    return accent;
}

void ReadAccent()
{
    // The attempt counts as a read even when it fails, so a faulty value is tried
    // again only after the next interval.
    cache.lastRead = plat::Now();
    cache.accent = kDefaultAccent;
    cache.adjusted = kDefaultAccent;
    const plat::TColor accent = StoredAccent();
    cache.accent = accent;
    cache.adjusted = Adjusted(accent);
}
} // namespace

plat::TColor GetAccentColor(CAccentColor kind)
{
    const int64_t seconds = std::llabs(cache.lastRead.msecsTo(plat::Now())) / 1000;
    if (seconds > kCacheSeconds)
        ReadAccent();
    switch (kind) {
    case acAccent:
        return cache.accent;
    case acAccentAdjust:
        return cache.adjusted;
    case acAccentCustom:
        return customaccent;
    case acNone:
        break;
    }
    return kNoAccent;
}

} // namespace lumo
