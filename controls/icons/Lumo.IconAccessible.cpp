/*
 * Registers a graphic role and a naming callback under CStandardIcon's class name; the name is
 * worked out when asked for, so it follows later changes of hint or symbol.
 */
#include "controls/icons/Lumo.IconAccessible.h"

#include "controls/icons/Lumo.StandardIcons.h"
#include "platform/Accessible.h"

namespace lumo {
namespace {

QString SymbolName(LumoIconType icon)
{
    switch (icon) {
    case ciconCheckmark: return QStringLiteral("Checkmark");
    case ciconError: return QStringLiteral("Error");
    case ciconQuestion: return QStringLiteral("Question");
    case ciconInformation: return QStringLiteral("Information");
    case ciconWarning: return QStringLiteral("Warning");
    case ciconStar: return QStringLiteral("Star");
    case ciconNone: break;
    }
    // The empty icon ends here, so without a hint its name is empty.
    return {};
}

} // namespace

void RegisterIconAccessible()
{
    plat::RegisterAccessible(CStandardIcon::staticMetaObject.className(), {
        .role = QAccessible::Graphic,
        .name = [](const QWidget &widget) {
            // The cast relies on the registration above being for CStandardIcon's class name.
            const auto &icon = static_cast<const CStandardIcon &>(widget);
            return icon.toolTip().isEmpty() ? SymbolName(icon.SelectedIcon()) : icon.toolTip();
        },
        .press = {},
    });
}

} // namespace lumo
