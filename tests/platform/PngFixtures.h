#pragma once
// Builds small PNG files byte by byte, so tests control colour type, bit depth,
// palette and tRNS exactly (Qt's writer cannot produce every combination).
#include <QByteArray>
#include <QColorSpace>
#include <QList>
#include <QtEndian>
#include <array>
#include <cstdint>
#include <initializer_list>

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

// ---- Files as common encoders write them ----

struct RawChunk {
    QByteArray type;
    QByteArray body;
};

// The chunks of a well-formed PNG file, in order.
inline QList<RawChunk> Chunks(const QByteArray &png)
{
    QList<RawChunk> chunks;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

inline QByteArray Zlib(const QByteArray &bytes)
{
    return qCompress(bytes).mid(4); // qCompress puts the length in front of the stream
}

inline QByteArray U16(int value)
{
    return Bytes({value >> 8, value & 0xFF});
}

// The chunks tools add around the pixels, each with a body as a tool writes it
// (for a truecolour picture of 8 bits a sample).
inline QByteArray AncillaryBody(const QByteArray &name)
{
    QByteArray body;
    if (name == "gAMA")
        body = BigEndian(45455);
    else if (name == "cHRM")
        for (const uint32_t value : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
            body += BigEndian(value);
    else if (name == "sRGB")
        body = Bytes({0}); // perceptual
    else if (name == "iCCP")
        body = QByteArray("ICC profile") + '\0' + '\0' + Zlib(QColorSpace(QColorSpace::SRgb).iccProfile());
    else if (name == "pHYs")
        body = BigEndian(3780) + BigEndian(3780) + Bytes({1}); // 96 dots an inch
    else if (name == "bKGD")
        body = U16(255) + U16(255) + U16(255);
    else if (name == "tIME")
        body = U16(2026) + Bytes({12, 16, 9, 30, 5});
    else if (name == "tEXt")
        body = QByteArray("date:create") + '\0' + "2026-12-16T09:30:05+00:00";
    else if (name == "zTXt")
        body = QByteArray("Comment") + '\0' + '\0' + Zlib("Created with a drawing program");
    else if (name == "iTXt")
        body = QByteArray("XML:com.adobe.xmp") + Bytes({0, 1, 0}) + "en" + '\0' + '\0' +
               Zlib("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"></x:xmpmeta>");
    return body;
}

// Where an encoder puts which chunks, and how it cuts the pixel data.
struct EncoderShape {
    const char *name;
    QList<QByteArray> before; // between the header and the pixel data
    QList<QByteArray> after;  // between the pixel data and the end
    qsizetype piece;          // bytes of pixel data a chunk
};

// An image tool (colour chunks, then dates and comments after the pixels), a
// painting program (an embedded profile), and a writer cutting its pixel data
// into tiny chunks.
inline QList<EncoderShape> CommonEncoderShapes()
{
    return {
        {"profile chunks before, text after", {"gAMA", "cHRM", "sRGB", "bKGD", "pHYs", "tIME"}, {"tEXt", "zTXt"}, 8192},
        {"embedded profile, international text after", {"iCCP", "pHYs", "bKGD"}, {"iTXt", "tIME"}, 8192},
        {"many tiny pixel-data chunks", {"gAMA", "pHYs"}, {"tEXt", "tIME", "iTXt"}, 97},
    };
}

// The picture of a plain PNG file (one a library wrote: header, pixel data, end)
// in the given shape. Colour chunks precede a palette; the others follow it.
inline QByteArray Reshaped(const QByteArray &png, const EncoderShape &shape)
{
    static const QList<QByteArray> kColourChunks = {"gAMA", "cHRM", "sRGB", "iCCP"};
    QByteArray pixelData, out("\x89PNG\r\n\x1a\n", 8);
    const QList<RawChunk> chunks = Chunks(png);
    for (const RawChunk &chunk : chunks) {
        if (chunk.type == "IDAT")
            pixelData += chunk.body;
        else if (chunk.type == "IHDR" || chunk.type == "PLTE" || chunk.type == "tRNS")
            out += Chunk(chunk.type.constData(), chunk.body);
        if (chunk.type == "IHDR")
            for (const QByteArray &type : shape.before)
                if (kColourChunks.contains(type))
                    out += Chunk(type.constData(), AncillaryBody(type));
    }
    for (const QByteArray &type : shape.before)
        if (!kColourChunks.contains(type))
            out += Chunk(type.constData(), AncillaryBody(type));
    for (qsizetype at = 0; at < pixelData.size(); at += shape.piece)
        out += Chunk("IDAT", pixelData.mid(at, shape.piece));
    for (const QByteArray &type : shape.after)
        out += Chunk(type.constData(), AncillaryBody(type));
    return out + Chunk("IEND", QByteArray());
}

// A plain PNG file (ending in IEND) made exactly fileSize bytes long by a comment
// before its end, as an image tool writes one; the picture decodes unchanged.
inline QByteArray PaddedToSize(const QByteArray &png, qsizetype fileSize)
{
    const qsizetype end = png.size() - 12; // the IEND chunk
    QByteArray body("Comment");
    body.append('\0');
    body.append(QByteArray(fileSize - png.size() - 12 - body.size(), 'x'));
    return png.left(end) + Chunk("tEXt", body) + png.mid(end);
}

} // namespace pngfixture
