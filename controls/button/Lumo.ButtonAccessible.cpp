/*
 * Gives assistive technology the role, name and press action of a CButton, with the tool tip
 * standing in for a caption that is hidden or unspeakable.
 */
#include "controls/button/Lumo.ButtonAccessible.h"

#include "controls/button/Lumo.Button.h"
#include "platform/Accessible.h"

namespace lumo {

void RegisterButtonAccessible()
{
    plat::RegisterAccessible(CButton::staticMetaObject.className(), {
        .role = QAccessible::Button,
        .name = [](const QWidget &widget) {
            // The unchecked cast relies on the entry being filed under CButton's class name.
            const auto &button = static_cast<const CButton &>(widget);
            if (button.ShowCaption() && plat::IsSpeakableCaption(button.Text()))
                return button.Text();
            return button.toolTip();
        },
        .press = [](QWidget &widget) { static_cast<CButton &>(widget).Click(); },
    });
}

} // namespace lumo
