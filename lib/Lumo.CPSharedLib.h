#pragma once
// Shared bits of the library: the exact-match list test and the visual-style
// names that count as no style at all.
#include <QString>
#include <QStringList>

namespace lumo {

// True when value equals one of the entries exactly (case-sensitive).
bool StrInArray(const QString &value, const QStringList &array);

// Style names under which controls behave as if no visual style were active.
extern const QStringList nothemes;

} // namespace lumo
