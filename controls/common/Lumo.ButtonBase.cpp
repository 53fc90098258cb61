#include "controls/common/Lumo.ButtonBase.h"

#include <QDialog>
#include <QPointer>

#include "controls/common/Lumo.ButtonCore.h"
#include "lib/Lumo.CPSharedLib.h"
#include "platform/StyleManager.h"

namespace lumo {

TButtonBase::TButtonBase(QWidget *AOwner) : QWidget(AOwner) {}

void TButtonBase::SetTabStop(bool v)
{
    // Without a tab stop the button still takes the focus when clicked.
    setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
}

void TButtonBase::Click()
{
    const QPointer<QWidget> alive(this);
    if (OnClick)
        OnClick(this);
    if (alive.isNull() || parentWidget() == nullptr)
        return;
    QWidget *form = window();
    if (auto *dialog = qobject_cast<QDialog *>(form)) {
        // mrNone is written too (it clears an earlier result) but keeps the dialog running.
        if (FModalResult != plat::mrNone)
            dialog->done(FModalResult);
        else
            dialog->setResult(plat::mrNone);
    } else {
        form->setProperty("ModalResult", FModalResult);
    }
}

plat::TColor TButtonBase::ClrGray(plat::TColor color)
{
    const plat::TColor rgb = plat::ColorToRGB(color);
    const int v = (plat::GetRValue(rgb) + plat::GetGValue(rgb) + plat::GetBValue(rgb)) / 3;
    return plat::RGB(v, v, v);
}

void TButtonBase::SyncOuterColor()
{
    if (!FPen->FormSyncedColor())
        return;
    if (StrInArray(plat::TStyleManager::ActiveStyleName(), nothemes))
        FPen->SetColor(buttoncore::FormColor(window()));
    else
        FPen->SetColor(plat::TStyleManager::StyleColor(plat::clBtnFace));
}

} // namespace lumo
