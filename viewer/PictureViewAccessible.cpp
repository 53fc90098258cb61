/*
 * Tells Qt's accessibility layer how to describe the picture widget, working out the name from the
 * widget's current state at each call.
 */
#include "viewer/PictureViewAccessible.h"

#include "platform/Accessible.h"
#include "viewer/ViewerWidgets.h"

namespace glim {

void RegisterPictureViewAccessible()
{
    plat::RegisterAccessible(TPictureView::staticMetaObject.className(), {
        .role = QAccessible::Graphic,
        .name = [](const QWidget &widget) {
            // The cast is unchecked and relies on the registration being keyed to this class's
            // name.
            const auto &view = static_cast<const TPictureView &>(widget);
            if (!view.toolTip().isEmpty())
                return view.toolTip();
            return view.CurrentImage() ? QStringLiteral("Picture") : QStringLiteral("No picture");
        },
        .press = {},
    });
}

} // namespace glim
