/*
 * Turns the bytes of a text list into lines and back, and creates or deletes marker files. Reading
 * picks the encoding from the byte-order mark, decodes the rest and cuts it at line breaks. The
 * encoding found travels with the lines, and the caller hands it back on writing so that the file
 * keeps its form. List and marker writes share one helper that replaces the whole file and turns a
 * failure into EInOutError.
 */
#include "viewer/ListStorage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

#include "platform/Exceptions.h"
#include "platform/FileReplace.h"

namespace glim {

namespace {

// Windows-1252 characters of the bytes 0x80..0x9F (the rest match Latin-1);
// the five undefined bytes keep their Latin-1 control value.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Cp1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char16_t(byte);
}

// Length of the valid UTF-8 sequence at bytes[i], 0 when it is not one.
int Utf8SequenceLength(const QByteArray &bytes, qsizetype i)
{
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie past U+10FFFF, so
    // they count as invalid along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut off by the end of the data is invalid; this test also keeps the loop below
    // inside the array.
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
            return 0;
    // The bit test above lets E0 80 80 through, an overlong form; Qt decodes it to replacement
    // characters, which gives it away.
    const QString decoded = QString::fromUtf8(bytes.constData() + i, length);
    return decoded.contains(QChar::ReplacementCharacter) ? 0 : length; // overlong forms, surrogates
}

// UTF-8 where the bytes are valid UTF-8, Windows-1252 for every other byte.
QString DecodePlain(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    // Each step takes one whole sequence or one stray byte, so a bad byte doesn't spoil its
    // neighbours. In 63 61 66 E9 the last byte announces three bytes but only one is left, so it's
    // read as Windows-1252 and the text is "café".
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            text.append(QChar(Cp1252ToUnicode(static_cast<unsigned char>(bytes[i]))));
            ++i;
        } else {
            text.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        }
    }
    return text;
}

// Empty lines are kept: "a\r\n\nb" gives "a", "" and "b", the CR LF pair counting as one break.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text that ends in a break adds no empty last line, so a list written with a break after
    // every line reads back with the same count.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString DecodeMarked(const QByteArray &bytes, qsizetype markLength, QStringConverter::Encoding encoding)
{
    // The file's mark is already cut off: a second one is text of the first line.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes.sliced(markLength));
}

} // namespace

TTextList DecodeTextList(const QByteArray &bytes)
{
    TTextList list;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        list.Encoding = TTextEncoding::Utf8Bom;
        list.Lines = SplitLines(DecodeMarked(bytes, 3, QStringConverter::Utf8));
    } else if (bytes.startsWith("\xFF\xFE")) {
        list.Encoding = TTextEncoding::Utf16LE;
        list.Lines = SplitLines(DecodeMarked(bytes, 2, QStringConverter::Utf16LE));
    } else if (bytes.startsWith("\xFE\xFF")) {
        list.Encoding = TTextEncoding::Utf16BE;
        list.Lines = SplitLines(DecodeMarked(bytes, 2, QStringConverter::Utf16BE));
    } else {
        list.Lines = SplitLines(DecodePlain(bytes));
    }
    return list;
}

QByteArray EncodeTextList(const QStringList &lines, TTextEncoding encoding)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    // The encoders write no mark by default, so it's put in front by hand. An empty list still
    // gets its mark, which lets the next read find the same encoding.
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TTextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TTextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    case TTextEncoding::Plain:
        break;
    }
    return text.toUtf8();
}

TTextList ReadTextList(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw plat::EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so without this test a partly read list
    // would pass for a complete, shorter one.
    if (file.error() != QFileDevice::NoError)
        throw plat::EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return DecodeTextList(bytes);
}

namespace {

void ReplaceFile(const QString &fileName, const QByteArray &bytes)
{
    const plat::TReplaceOutcome outcome = plat::ReplaceFile(fileName, bytes);
    if (!outcome.Replaced())
        throw plat::EInOutError(outcome.Error);
}

} // namespace

void WriteTextList(const QString &fileName, const QStringList &lines, TTextEncoding encoding)
{
    ReplaceFile(fileName, EncodeTextList(lines, encoding));
}

bool FileExists(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

bool MarkerExists(const QString &fileName)
{
    return FileExists(fileName);
}

void WriteMarker(const QString &fileName, bool on)
{
    if (on) {
        ReplaceFile(fileName, QByteArray());
        return;
    }
    QFile file(fileName);
    // Removing a missing file fails, so existence is tested first and switching off an absent
    // marker succeeds.
    if (FileExists(fileName) && !file.remove())
        throw plat::EInOutError(QStringLiteral("Cannot delete file \"%1\". %2").arg(fileName, file.errorString()));
}

} // namespace glim
