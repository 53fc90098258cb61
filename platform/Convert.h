#pragma once
// Text to number conversions that fail loudly, as the program's input boxes expect.
#include <QString>

namespace plat {

// A whole number in 32 bits: optional sign, decimal digits, surrounding blanks
// allowed. Raises EConvertError ("'<text>' is not a valid integer value") for
// anything else, including a number that does not fit.
int StrToInt(const QString &text);

} // namespace plat
