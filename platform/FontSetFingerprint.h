#pragma once
// What answers about fonts depend on, as one hash: Qt's version, every font file
// fontconfig offers and every file of its configuration (each by path, size and
// modification time), and the rendering settings Qt draws text with (platform,
// screens' resolution and ratio, the environment Qt reads for fonts). Answers
// remembered under another fingerprint may be wrong.
#include <QByteArray>
#include <QString>

#include <fontconfig/fontconfig.h>

namespace plat {

// The font files and the configuration files of fontconfig's configuration, each
// by path, size and modification time, as one digest: a stat per file, which
// BeginFontSetUp takes on its thread before the application object exists.
// config: the configuration to describe; null for the current one.
QByteArray FontFilesDigest(FcConfig *config = nullptr);

// The fingerprint of these files with Qt's version and rendering settings (which
// need the application object).
QString FontSetFingerprint(const QByteArray &fontFilesDigest);
QString FontSetFingerprint(FcConfig *config = nullptr);

} // namespace plat
