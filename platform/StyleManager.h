#pragma once
// Visual styles: "Windows" (the plain light look) and "Windows10 Dark". The
// active style maps each system colour to a style colour and decides the Qt
// style and palette of the whole application.
#include <QObject>
#include <QStringList>

#include "platform/Colors.h"

namespace plat {

class TStyleManager : public QObject {
    Q_OBJECT
public:
    static TStyleManager &Instance();

    static inline const QString kWindows = QStringLiteral("Windows");
    static inline const QString kWindows10Dark = QStringLiteral("Windows10 Dark");

    // Name of the active style ("Windows" until a switch).
    static QString ActiveStyleName();
    static QStringList StyleNames();
    // Switches the whole application; false for an unknown name (nothing changes).
    static bool TrySetStyle(const QString &name);
    // The active style's colour for a system colour; an ordinary colour is itself.
    // Under "Windows" the style colour of X is X itself.
    static TColor StyleColor(TColor color);
    // A style colour resolved to RGB (system colours through the active style).
    static TColor StyleColorRGB(TColor color);

Q_SIGNALS:
    void StyleChanged(const QString &name);

private:
    TStyleManager() = default;
    void Apply(const QString &name);
    QString active_ = kWindows;
};

} // namespace plat
