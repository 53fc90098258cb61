#include "controls/dialogs/Lumo.DialogForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "platform/ModalResult.h"

namespace lumo {

CDialogForm::CDialogForm() : QDialog(nullptr, Qt::Dialog)
{
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false); // a dialog never ends the program
    resize(0, 0);
}

void CDialogForm::SetColor(plat::TColor color)
{
    FColor = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, plat::ToQColor(color));
    setPalette(palette);
}

void CDialogForm::SetTitleBar(plat::TTitleBarPanel *bar)
{
    FTitleBar = bar;
    setWindowFlag(Qt::FramelessWindowHint, bar != nullptr);
}

void CDialogForm::Anchor(QWidget *control, Qt::Edges edges) { FAnchors.push_back({control, edges}); }

void CDialogForm::SetClientSize(int w, int h)
{
    const QSize before = size();
    resize(std::max(0, w), std::max(0, h));
    FollowAnchors(size() - before);
    if (FTitleBar != nullptr)
        FTitleBar->resize(width(), FTitleBar->height());
}

void CDialogForm::FollowAnchors(QSize delta)
{
    for (const Anchoring &a : FAnchors) {
        if (a.control.isNull())
            continue;
        QRect r = a.control->geometry();
        if (a.edges & Qt::RightEdge) {
            if (a.edges & Qt::LeftEdge)
                r.setWidth(r.width() + delta.width());
            else
                r.translate(delta.width(), 0);
        }
        if (a.edges & Qt::BottomEdge) {
            if (a.edges & Qt::TopEdge)
                r.setHeight(r.height() + delta.height());
            else
                r.translate(0, delta.height());
        }
        a.control->setGeometry(r);
    }
}

QSize CDialogForm::FrameExtra() const
{
    if (FTitleBar != nullptr)
        return QSize(0, 0);
    return frameGeometry().size() - geometry().size();
}

void CDialogForm::CenterOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - OuterWidth()) / 2, area.top() + (area.height() - OuterHeight()) / 2);
}

void CDialogForm::StayAboveActiveWindow()
{
    QWidget *active = QApplication::activeWindow();
    if (active == nullptr || active == this)
        return;
    winId();
    if (windowHandle() != nullptr)
        windowHandle()->setTransientParent(active->window()->windowHandle());
}

// Every close command ends the run with mrCancel.
void CDialogForm::reject() { done(plat::mrCancel); }

// Escape reaches the window only when no Cancel button took it, and then ends
// nothing; every other key is the dialog's usual business.
void CDialogForm::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace lumo
