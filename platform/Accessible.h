#pragma once
// Screen-reader support for custom-painted widgets. A widget that draws itself gives
// assistive technology nothing to read; registering its class here gives every
// instance a role and a name (an explicit accessibleName always wins), and optionally
// a press action, through Qt's accessibility interfaces.
#include <QAccessible>
#include <QString>
#include <QWidget>

#include <functional>

namespace plat {

struct TAccessibleTraits {
    QAccessible::Role role = QAccessible::Client;
    std::function<QString(const QWidget &)> name;  // spoken name when accessibleName is empty
    std::function<void(QWidget &)> press;          // empty: no press action
};

// Registers className (the QMetaObject class name, e.g. "lumo::CButton"); the first
// registration of a class counts, later ones are ignored, so constructors may call it.
void RegisterAccessible(const char *className, TAccessibleTraits traits);

// True for a caption a screen reader can speak: it has a letter or digit. Symbols,
// emoji and icon-font glyphs (private use area) are not.
bool IsSpeakableCaption(const QString &caption);

} // namespace plat
