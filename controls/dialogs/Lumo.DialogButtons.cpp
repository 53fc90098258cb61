#include "controls/dialogs/Lumo.Dialogs.h"

namespace lumo {

// The row runs from the right edge leftwards in ascending kind order, FButtonOffset
// apart; a row wider than the window widens it so the leftmost button ends up
// FButtonOffset from the left edge (the buttons are anchored right and move along).
void CDialogBox::CreateButtons(plat::TMsgDlgButtons Buttons)
{
    int R = Form->OuterWidth() - FButtonOffset;
    const int T = Form->ClientHeight() - FButtonHeight - FButtonOffset;
    for (int bit = 0; bit < plat::kMsgDlgBtnCount; ++bit) {
        const auto kind = static_cast<plat::TMsgDlgBtn>(bit);
        if (!Buttons.Contains(kind))
            continue;
        auto *button = new CButton(Form);
        Form->Anchor(button, Qt::RightEdge | Qt::BottomEdge);
        button->Preset()->SetIgnoreGlobalSync(!FToggleGlobalSync);
        const int width = GetButtonWidth(GetButtonCaption(kind), FButtonDesign->Font());
        button->setGeometry(R - width - FButtonOffset, T, width, FButtonHeight);
        button->SetModalResult(GetButtonResult(kind));
        button->SetText(GetButtonCaption(kind));
        button->SetButtonIcon(GetButtonIcon(kind));
        CopyButtonDesign(button, FButtonDesign.get());
        if (button->Preset()->Kind() == cbprFluent)
            button->Preset()->SetKind(cbprCustom);
        if (FEnableFooter) {
            button->SetParentColor(false);
            button->Pen()->SetFormSyncedColor(false);
            button->Pen()->SetColor(FooterPaintColor());
        }
        R -= width + FButtonOffset;
    }
    if (R < 0) {
        Form->SetClientWidth(Form->ClientWidth() + std::abs(R) + FButtonOffset);
        if (Footer != nullptr)
            Footer->resize(Form->ClientWidth(), Footer->height());
    }
}

} // namespace lumo
