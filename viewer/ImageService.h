#pragma once
// Pure pieces of the image service client: cutting the picture address out of a
// page and drawing random picture codes.
#include <QString>

namespace glim {

// The markers around the picture address in a page.
inline const QString kPictureStartMarker = QStringLiteral("<img class=\"no-click screenshot-image\" src=\"");
inline const QString kPictureEndMarker = QStringLiteral("\" ");
// The code value that asks for a new random code.
inline const QString kNoCode = QStringLiteral("NONE");

// The text between the first L in Source and the next R after it; "'" when L or R
// does not occur in Source at all; empty when R occurs only before L.
void Parse(const QString &Source, const QString &L, const QString &R, QString &Result);

// Draws one code of six characters: each a letter a..z or a digit 0..9 with equal
// chance, letters and digits each uniform. The generator is seeded afresh from a
// high-resolution clock on every call.
QString DrawRandomCode();

} // namespace glim
