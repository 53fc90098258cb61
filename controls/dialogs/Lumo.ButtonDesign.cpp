/*
 * Transfers the look of one button to another, value by value through the setters. The option
 * objects of the target stay in place and receive values, so the two buttons share none of them
 * afterwards. A dialog uses this to fill its template and to style the buttons made from it.
 */
#include "controls/dialogs/Lumo.Dialogs.h"

namespace lumo {

namespace {

// Serves both the button colours and the caption colours, which have the same type.
void CopyColors(CButtonColors &to, const CButtonColors &from)
{
    to.SetLeave(from.Leave());
    to.SetEnter(from.Enter());
    to.SetDown(from.Down());
    to.SetBLine(from.BLine());
}

} // namespace

// Both pointers must be non-null, as they are used unchecked. A design property added to CButton
// has to be copied here too, or dialog buttons will not take it from their template.
void CopyButtonDesign(CButton *button, const CButton *templ)
{
    // Plain values: copying does not apply the preset.
    CButtonPresets &preset = *button->Preset();
    preset.SetColor(templ->Preset()->Color());
    preset.SetKind(templ->Preset()->Kind());
    preset.SetPenColorAuto(templ->Preset()->PenColorAuto());
    preset.SetApplyOnce(templ->Preset()->ApplyOnce());

    button->SetUseAccentColor(templ->UseAccentColor());
    CopyColors(*button->Colors(), *templ->Colors());

    button->SetFlatButton(templ->FlatButton());
    button->SetFlatComplete(templ->FlatComplete());
    button->setCursor(templ->cursor());
    button->SetFont(templ->Font());

    CButtonFontAutoSize &autoSize = *button->FontAutoSize();
    autoSize.SetEnabled(templ->FontAutoSize()->Enabled());
    autoSize.SetMax(templ->FontAutoSize()->Max());
    autoSize.SetMin(templ->FontAutoSize()->Min());
    CButtonGradientSet &gradient = *button->GradientOptions();
    gradient.SetEnabled(templ->GradientOptions()->Enabled());
    gradient.SetEnter(templ->GradientOptions()->Enter());
    gradient.SetLeave(templ->GradientOptions()->Leave());
    gradient.SetDown(templ->GradientOptions()->Down());

    button->SetRoundAmount(templ->RoundAmount());
    button->SetRoundTransparent(templ->RoundTransparent());
    CopyColors(*button->TextColors(), *templ->TextColors());

    CButtonUnderLine &underLine = *button->UnderLine();
    underLine.SetUnderLineRound(templ->UnderLine()->UnderLineRound());
    underLine.SetUnderLineThicknes(templ->UnderLine()->UnderLineThicknes());
    underLine.SetEnable(templ->UnderLine()->Enable());
}

} // namespace lumo
