#pragma once
// The files of the data folder: text lists (history, favorites) and empty marker
// files. Lists are read by their byte-order mark and written back in the encoding
// they were read in; every write goes to a temporary file that is renamed over the
// old one, so a crash or a full disk never leaves a truncated list.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace glim {

enum class TTextEncoding {
    Plain,   // no mark: read as UTF-8 (Windows-1252 for invalid bytes), written as UTF-8
    Utf8Bom,
    Utf16LE, // with mark FF FE
    Utf16BE, // with mark FE FF
};

struct TTextList {
    QStringList Lines;
    TTextEncoding Encoding = TTextEncoding::Plain;
};

// Lines end at CR LF, a lone CR or a lone LF; a last line without a break counts.
TTextList DecodeTextList(const QByteArray &bytes);
// Every line followed by CR LF, the last one too; the mark of the encoding first.
QByteArray EncodeTextList(const QStringList &lines, TTextEncoding encoding);

// Raises EInOutError when the file exists but cannot be read.
TTextList ReadTextList(const QString &fileName);
// Replaces the file; raises EInOutError on any failure (the old file stays).
void WriteTextList(const QString &fileName, const QStringList &lines, TTextEncoding encoding);

// Markers and lists are files: a folder of that name counts as absent.
bool FileExists(const QString &fileName);
bool MarkerExists(const QString &fileName);
// on: writes an empty marker file (replacing any); off: deletes it when present (a
// folder of that name is left alone). Raises EInOutError on failure.
void WriteMarker(const QString &fileName, bool on);

} // namespace glim
