#include "viewer/ImageService.h"

#include <atomic>
#include <chrono>
#include <random>

namespace glim {

void Parse(const QString &Source, const QString &L, const QString &R, QString &Result)
{
    const qsizetype start = Source.indexOf(L);
    if (start < 0 || !Source.contains(R)) {
        Result = QStringLiteral("'");
        return;
    }
    const QString rest = Source.mid(start + L.size());
    const qsizetype end = rest.indexOf(R);
    Result = end < 0 ? QString() : rest.left(end);
}

QString DrawRandomCode()
{
    // The clock alone can repeat within one tick, so a counter is mixed in: two
    // codes drawn in a quick loop (skip already seen) never share a seed.
    static std::atomic<uint64_t> draws{0};
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto ticks = static_cast<uint64_t>(now);
    std::seed_seq seed{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32),
                       static_cast<uint32_t>(draws.fetch_add(1))};
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> digit(0, 9);
    QString code;
    for (int position = 0; position < 6; ++position) {
        if (coin(generator) == 1)
            code += QChar(97 + letter(generator));
        else
            code += QChar('0' + digit(generator));
    }
    return code;
}

} // namespace glim
