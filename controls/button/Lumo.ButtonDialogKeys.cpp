/*
 * Turns Enter and Escape pressed in a window into a click on one of its default or cancel buttons.
 * Buttons join one shared list, and a single application-wide filter asks them in registration
 * order until one takes the key, which then travels no further.
 */
#include "controls/button/Lumo.ButtonDialogKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "controls/button/Lumo.Button.h"

namespace lumo {

CButtonDialogKeys &CButtonDialogKeys::Instance()
{
    static CButtonDialogKeys instance;
    return instance;
}

void CButtonDialogKeys::Register(CButton *button)
{
    CButtonDialogKeys &keys = Instance();
    keys.buttons_.push_back(button);
    // Without an application object installed_ stays false, so a later button tries again.
    if (!keys.installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(&keys);
        keys.installed_ = true;
    }
}

void CButtonDialogKeys::Unregister(CButton *button)
{
    auto &list = Instance().buttons_;
    list.erase(std::remove(list.begin(), list.end(), button), list.end());
}

bool CButtonDialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Qt also sends key presses to window objects that are not widgets; those are passed over.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = keyEvent->key();
    // Key_Enter is the keypad's key; HandleDialogKey compares with Key_Return only.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key != Qt::Key_Return && key != Qt::Key_Escape)
        return false;
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    // A click may create or destroy buttons: ask a snapshot and stop at the first taker.
    const std::vector<CButton *> snapshot = buttons_;
    for (CButton *button : snapshot) {
        if (button->window() == window && button->HandleDialogKey(key, keyEvent->modifiers()))
            return true;
    }
    return false;
}

} // namespace lumo
