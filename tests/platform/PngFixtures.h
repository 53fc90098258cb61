#pragma once
// Builds small PNG files byte by byte, so tests control colour type, bit depth,
// palette and tRNS exactly (Qt's writer cannot produce every combination).
#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <array>
#include <cstdint>

namespace pngfixture {

struct PaletteEntry {
    uint8_t r, g, b;
};

inline uint32_t Crc32(const QByteArray &bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char byte : bytes)
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline QByteArray BigEndian(uint32_t value)
{
    const uint32_t big = qToBigEndian(value);
    return QByteArray(reinterpret_cast<const char *>(&big), 4);
}

inline QByteArray Chunk(const char *type, const QByteArray &body)
{
    const QByteArray typed = QByteArray(type, 4) + body;
    return BigEndian(uint32_t(body.size())) + typed + BigEndian(Crc32(typed));
}

struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = 6;
    int bitDepth = 8;
    QList<QByteArray> rows;          // raw scanline bytes, without the filter byte
    QList<PaletteEntry> palette;     // PLTE (colour type 3)
    QByteArray trns;                 // tRNS body; empty = no chunk
    bool writeTrns = false;
};

inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

inline QByteArray Build(const PngLayout &layout)
{
    QByteArray ihdr = BigEndian(uint32_t(layout.width)) + BigEndian(uint32_t(layout.height));
    ihdr += char(layout.bitDepth);
    ihdr += char(layout.colorType);
    ihdr += QByteArray(3, '\0'); // compression, filter, interlace
    QByteArray raw;
    for (const QByteArray &row : layout.rows)
        raw += '\0' + row; // filter type 0 (none)
    // qCompress gives a zlib stream after a 4-byte length prefix.
    const QByteArray idat = qCompress(raw).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += Chunk("IHDR", ihdr);
    if (!layout.palette.isEmpty()) {
        QByteArray plte;
        for (const PaletteEntry &e : layout.palette)
            plte += Bytes({e.r, e.g, e.b});
        png += Chunk("PLTE", plte);
    }
    if (layout.writeTrns || !layout.trns.isEmpty())
        png += Chunk("tRNS", layout.trns);
    png += Chunk("IDAT", idat);
    png += Chunk("IEND", QByteArray());
    return png;
}

// One-row RGBA 8-bit picture from (r, g, b, a) quadruples.
inline QByteArray RgbaRow(std::initializer_list<int> rgba)
{
    PngLayout layout;
    layout.width = int(rgba.size() / 4);
    layout.rows = {Bytes(rgba)};
    return Build(layout);
}

} // namespace pngfixture
