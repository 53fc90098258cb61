/*
 * Defines the style names treated as unstyled and an exact, case-sensitive list lookup.
 */
#include "lib/Lumo.CPSharedLib.h"

namespace lumo {

const QStringList nothemes = {QStringLiteral("Windows"), QStringLiteral("Mountain_Mist")};

bool StrInArray(const QString &value, const QStringList &array)
{
    return array.contains(value, Qt::CaseSensitive);
}

} // namespace lumo
