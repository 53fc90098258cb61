/*
 * Registers the panel under its Qt class name with the title bar role, a name read from its
 * caption label and no press action.
 */
#include "platform/TitleBarAccessible.h"

#include "platform/Accessible.h"
#include "platform/TitleBarPanel.h"

namespace plat {

void RegisterTitleBarAccessible()
{
    RegisterAccessible(TTitleBarPanel::staticMetaObject.className(), {
        .role = QAccessible::TitleBar,
        .name = [](const QWidget &widget) { return static_cast<const TTitleBarPanel &>(widget).Caption()->text(); },
        .press = {},
    });
}

} // namespace plat
