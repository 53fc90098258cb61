#pragma once
// The About window's Close button, as both editions store it: every setting both
// button revisions have, in the order the window stores them. An edition stores
// the settings only its revision has first (the accent mode among them, so the
// colours below are not overwritten by a paint in between), then these.
#include "controls/common/Lumo.ButtonCore.h"

namespace lumo {

// noIcon is the revision's cicNo; enter and down are the face's hover and pressed
// colours (the line takes the pressed one).
template <class R>
void StoreAboutCloseButton(TButtonCore<R> &b, typename R::Icon noIcon, plat::TColor enter, plat::TColor down)
{
    b.setObjectName(QStringLiteral("BtExit"));
    b.setGeometry(420, 204, 101, 40);
    b.SetModalResult(plat::mrNone);
    b.SetBmpTransparentColor(plat::clWhite);
    b.SetButtonIcon(noIcon);
    b.SetBmpCustomTrColor(false);
    b.SetControlStyle(0);
    plat::TFont font;
    font.Name = QStringLiteral("Segoe UI Semibold");
    font.Height = -16;
    font.Color = 0xD7821A;
    b.SetFont(font);
    b.SetText(QStringLiteral("Close"));
    b.SetRoundTransparent(false);
    b.SetRoundAmount(10);
    b.SetState(mbsLeave);
    b.SetFlatButton(false);
    const auto &colors = b.Colors();
    colors->SetEnter(enter);
    colors->SetLeave(plat::clRed);
    colors->SetDown(down);
    colors->SetBLine(down);
    const auto &preset = b.Preset();
    preset->SetColor(plat::clRed);
    preset->SetKind(R::kCustom);
    preset->SetPenColorAuto(true);
    preset->SetApplyOnce(true);
    preset->SetIgnoreGlobalSync(false);
    b.UnderLine()->SetEnable(true);
    b.UnderLine()->SetUnderLineRound(false);
    b.UnderLine()->SetUnderLineThicknes(6);
    const auto &textColors = b.TextColors();
    textColors->SetEnter(plat::clWhite);
    textColors->SetLeave(plat::clWhite);
    textColors->SetDown(0xFAFAFA);
    textColors->SetBLine(plat::clBlack);
    const auto &pen = b.Pen();
    pen->SetColor(plat::clBtnFace);
    pen->SetWidth(0);
    pen->SetEnableAlternativeColors(false);
    pen->SetFormSyncedColor(true);
    pen->SetAltHoverColor(plat::clBlack);
    pen->SetAltPressColor(plat::clBlack);
    pen->SetGlobalPresetExcept(false);
    const auto &animations = b.Animations();
    animations->SetPressAnimation(false);
    animations->SetPADelay(2);
    animations->SetPAShrinkAmount(3);
    animations->SetPAAnimateEngine(cbneAtDraw);
    animations->SetFadeAnimation(true);
    animations->SetFASpeed(10);
    b.SetTabStop(true);
}

} // namespace lumo
