/*
 * Sizes the dialog window and carries anchored controls along. The client size setters end in
 * SetClientSize, which hands the change in size to FollowAnchors and then fits the title bar to
 * the new width. Resizing the widget directly bypasses both.
 */
#include "controls/dialogs/Lumo.DialogForm.h"

namespace lumo {

CDialogForm::CDialogForm()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(0, 0);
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
    // Uses the size really reached, since minimum or maximum limits can alter the request.
    FollowAnchors(size() - before);
    if (FTitleBar != nullptr)
        FTitleBar->resize(width(), FTitleBar->height());
}

void CDialogForm::FollowAnchors(QSize delta)
{
    for (const Anchoring &a : FAnchors) {
        // The control may have been destroyed since it was anchored.
        if (a.control.isNull())
            continue;
        QRect r = a.control->geometry();
        if (a.edges & Qt::RightEdge) {
            // When the window grows by 50, a control on both edges becomes 50 wider; one on the
            // right edge alone moves 50.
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

} // namespace lumo
