#pragma once
// --help and --version of both programs, answered before any window exists.
#include <QString>

namespace glim {

// When the command line asks for help or the version, prints it and ends the
// process; otherwise returns. Needs no display connection, so it runs before the
// QApplication. The application's name and version must be set already.
// Neither program takes settings from the command line: any other argument is
// ignored here, and Qt's own options reach QApplication untouched.
void AnswerInformationOptions(int argc, char **argv, const QString &description);

} // namespace glim
