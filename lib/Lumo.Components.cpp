#include "lib/Lumo.Components.h"

#include <QDateTime>
#include <QtGlobal>
#include <cstdlib>

#include "lib/Lumo.ColorUtils.h"
#include "platform/DesktopAccent.h"
#include "platform/Exceptions.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "platform/SystemInfo.h"

namespace lumo {

plat::TColor customaccent = 0xC57517;

namespace {
constexpr plat::TColor kDefaultAccent = 0xD77800;
constexpr plat::TColor kNoAccent = 0xD47800;
constexpr int64_t kCacheSeconds = 30;
constexpr int kLightest = 155;
constexpr int kDarkest = 110;
// A paint waits at most this long for another process's lock on the store.
constexpr int kPaintBusyTimeoutMs = 50;

struct AccentCache {
    plat::TColor accent = kDefaultAccent;
    plat::TColor adjusted = kDefaultAccent;
    // Day zero of the date-time scale, so the first request always reads.
    QDateTime lastRead = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // The desktop's accent as of the last read; a change reads again at once.
    unsigned desktopGeneration = 0;
};
AccentCache cache;

// The system stores $FFbbggrr; the remainder by $FF000000 is the colour itself.
// A value below $FF000000 stays whole. Where the store holds no accent, the one the
// desktop publishes counts, else the default.
plat::TColor StoredAccent(int busyTimeoutMs)
{
    plat::TRegistry registry(plat::KEY_READ);
    registry.SetBusyTimeout(busyTimeoutMs);
    registry.SetRootKey(plat::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(QStringLiteral("Software\\Microsoft\\Windows\\DWM\\")) ||
        !registry.ValueExists(QStringLiteral("AccentColor")))
        return plat::DesktopAccent().value_or(kDefaultAccent);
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

void ReadAccent(int busyTimeoutMs)
{
    // The attempt counts as a read even when it fails, so a faulty value is tried
    // again only after the next interval.
    cache.lastRead = plat::Now();
    cache.desktopGeneration = plat::DesktopAccentGeneration();
    cache.accent = kDefaultAccent;
    cache.adjusted = kDefaultAccent;
    const plat::TColor accent = StoredAccent(busyTimeoutMs);
    cache.accent = accent;
    cache.adjusted = Adjusted(accent);
}
} // namespace

namespace {

void ReadWhenDue(int busyTimeoutMs)
{
    const int64_t seconds = std::llabs(cache.lastRead.msecsTo(plat::Now())) / 1000;
    if (seconds > kCacheSeconds || cache.desktopGeneration != plat::DesktopAccentGeneration())
        ReadAccent(busyTimeoutMs);
}

plat::TColor Cached(CAccentColor kind)
{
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

} // namespace

plat::TColor GetAccentColor(CAccentColor kind)
{
    ReadWhenDue(plat::RegistryStore::kDefaultBusyTimeoutMs);
    return Cached(kind);
}

plat::TColor GetAccentColorForPaint(CAccentColor kind)
{
    try {
        ReadWhenDue(kPaintBusyTimeoutMs);
    } catch (const plat::Exception &error) {
        // The failed read already left the defaults in the cache.
        static bool reported = false;
        if (!reported)
            qWarning("The system accent colour cannot be read, the default is used: %s", error.what());
        reported = true;
    }
    return Cached(kind);
}

} // namespace lumo
