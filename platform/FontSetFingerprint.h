#pragma once
// What answers about fonts depend on, as one hash: Qt's version, every font file
// fontconfig offers and every file of its configuration (each by path, size and
// modification time), and the rendering settings Qt draws text with (platform,
// screens' resolution and ratio, the environment Qt reads for fonts). Answers
// remembered under another fingerprint may be wrong.
#include <QString>

#include <fontconfig/fontconfig.h>

namespace plat {

// config: fontconfig's configuration to describe; null for the current one.
QString FontSetFingerprint(FcConfig *config = nullptr);

} // namespace plat
