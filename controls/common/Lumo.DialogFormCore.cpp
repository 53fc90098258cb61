#include "controls/common/Lumo.DialogFormCore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "controls/common/Lumo.DialogText.h"
#include "platform/ModalResult.h"

namespace lumo {

TDialogFormCore::TDialogFormCore() : QDialog(nullptr, Qt::Dialog)
{
    setAutoFillBackground(true);
    setAttribute(Qt::WA_QuitOnClose, false); // a dialog never ends the program
}

void TDialogFormCore::SetColor(plat::TColor color)
{
    FColor = color;
    SetPaletteColor(this, QPalette::Window, color);
}

void TDialogFormCore::CenterOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - OuterWidth()) / 2, area.top() + (area.height() - OuterHeight()) / 2);
}

void TDialogFormCore::StayAboveActiveWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active == nullptr || active == this)
        return;
    winId();
    if (windowHandle() != nullptr)
        windowHandle()->setTransientParent(active->window()->windowHandle());
}

// Every close command ends the run with mrCancel.
void TDialogFormCore::reject() { done(plat::mrCancel); }

// Escape reaches the window only when no Cancel button took it, and then ends
// nothing; every other key is the dialog's usual business.
void TDialogFormCore::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumo
