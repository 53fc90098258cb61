/*
 * Turns a look into plain data and colour writes. SettingsOf is a pure lookup that returns one row
 * of settings for the caller to apply, while StoreLookColors writes straight into the face,
 * caption and pen objects it is handed. Those objects must already hold the preset colour's
 * values, because several looks overwrite only some of them and the Metro looks read the pen
 * colour to decide.
 */
#include "controls/common/Lumo.ButtonLooks.h"

namespace lumo {

namespace {

constexpr LookFont kSemibold12{"Segoe UI Semibold", 12, false};
constexpr LookFont kSemibold12Bold{"Segoe UI Semibold", 12, true};
constexpr LookFont kSegoe10{"Segoe UI", 10, false};
constexpr LookFont kTahoma8{"Tahoma", 8, false};

} // namespace

// Each row fills LookSettings by position, so a field added or moved in the struct shifts every
// value after it. The two optionals read differently when empty: no font keeps the current font,
// no press turns the press animation off.
LookSettings SettingsOf(ButtonLook look)
{
    using L = ButtonLook;
    using F = LookFade;
    switch (look) {
    case L::Fluent: return {false, true, cbneAtDraw, true, false, 10, kSemibold12, 0, false, true, {}, true, F::On10};
    case L::FluentFlat: return {false, true, cbneAtDraw, true, false, 10, kSemibold12, 0, true, true, {}, true, F::On10};
    case L::FluentRound: return {false, true, cbneAtDraw, true, false, 25, kSemibold12, 0, false, true, {}, true, F::On10};
    case L::Metro: return {false, false, cbneAtDraw, false, false, 0, kSemibold12, 2, false, false, {}, false, F::Off};
    case L::MetroLink: return {true, false, cbneAtDraw, false, false, 0, kSemibold12Bold, 2, false, false, {}, false, F::Off};
    case L::MetroSimple: return {false, false, cbneAtDraw, false, false, 0, kSemibold12, 0, false, false, {}, false, F::Off};
    case L::MetroFade: return {false, false, cbneAtDraw, false, false, 0, kSemibold12, 2, false, false, {}, false, F::OnKeepSpeed};
    case L::FluentGray: return {false, false, cbneComponent, false, true, 0, kSegoe10, 3, false, false, LookPress{2, 2}, false, F::On10};
    case L::Classic:
    case L::NewClassic: return {false, false, cbneAtDraw, false, false, 0, kTahoma8, 1, false, false, {}, false, F::On10};
    case L::Win32: return {false, false, cbneAtDraw, false, true, 0, kTahoma8, 1, false, false, {}, false, F::On10};
    // The link looks give no font, so the button keeps the one it has.
    case L::AeroLink: return {true, false, cbneAtDraw, false, true, 0, {}, 1, false, false, {}, false, F::On10};
    case L::Link: return {true, false, cbneAtDraw, false, true, 0, {}, 3, false, false, {}, false, F::On10};
    }
    // Reached only by a value outside the enumeration: everything is off or zero and the font is
    // left alone.
    return {};
}

void StoreStateColors(CButtonColors &c, plat::TColor enter, plat::TColor leave, plat::TColor down)
{
    c.SetEnter(enter);
    c.SetLeave(leave);
    c.SetDown(down);
}

void StoreLookColors(ButtonLook look, CButtonColors &c, CButtonColors &t, CButtonPen &pen)
{
    switch (look) {
    case ButtonLook::Metro:
    case ButtonLook::MetroLink: {
        // The pressed face takes white or black to match the pen, and the caption takes the
        // opposite so it stays readable. A pen of 0xFFFFFF gives a white face with black text; any
        // other pen, say 0xD77800, gives black with white text.
        const bool whitePen = pen.Color() == 0xFFFFFF;
        c.SetBLine(0xFFFFFF);
        c.SetDown(whitePen ? 0xFFFFFF : 0x000000);
        t.SetDown(whitePen ? 0x000000 : 0xFFFFFF);
        break;
    }
    case ButtonLook::MetroSimple:
        c.SetDown(0x000000);
        c.SetBLine(0xFFFFFF);
        t.SetDown(0xFFFFFF);
        break;
    case ButtonLook::MetroFade:
        c.SetBLine(0xFFFFFF);
        break;
    case ButtonLook::FluentGray:
        StoreStateColors(c, 0x4E4E4E, 0x4E4E4E, 0x878787);
        StoreStateColors(t, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
        pen.SetColor(0x4E4E4E);
        pen.SetAltHoverColor(0x878787);
        pen.SetAltPressColor(0x878787);
        break;
    case ButtonLook::Classic:
    case ButtonLook::NewClassic:
        StoreStateColors(c, 0xFFFFFF, plat::clBtnFace, plat::clBtnShadow);
        StoreStateColors(t, plat::clWindowText, plat::clWindowText, plat::clWindowText);
        // Only the pen's base colour differs between the two; its alternative hover and press
        // colours keep their earlier values.
        pen.SetColor(look == ButtonLook::Classic ? 0x808080 : 0xFF0000);
        break;
    case ButtonLook::Win32:
        StoreStateColors(c, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC);
        StoreStateColors(t, plat::clWindowText, plat::clWindowText, plat::clWindowText);
        pen.SetColor(0xADADAD);
        pen.SetAltHoverColor(0xD77800);
        pen.SetAltPressColor(0x995400);
        break;
    case ButtonLook::AeroLink:
        StoreStateColors(c, 0xF0F0F0, 0xF0F0F0, 0xD8D8D8);
        StoreStateColors(t, 0xE54A07, 0xDA8B27, 0x732006);
        pen.SetColor(0xE1E1E1);
        pen.SetAltHoverColor(0xD8D8D8);
        pen.SetAltPressColor(0xC0C0C0);
        break;
    case ButtonLook::Link:
        StoreStateColors(c, 0xFBF1E5, 0xE1E1E1, 0xF7E4CC);
        StoreStateColors(t, 0xDA8B27, 0xDA8B27, 0xDA8B27);
        pen.SetColor(0xE1E1E1);
        pen.SetAltHoverColor(0xEAD2B4);
        pen.SetAltPressColor(0xF7E4CC);
        break;
    // The three Fluent looks end here and keep the preset's colours untouched.
    default:
        break;
    }
}

} // namespace lumo
