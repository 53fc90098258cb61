/*
 * Lets Qt parse the trimmed text; a failed parse raises an error quoting it untrimmed.
 */
#include "platform/Convert.h"

#include "platform/Exceptions.h"

namespace plat {

int StrToInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

} // namespace plat
