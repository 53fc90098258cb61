// The buttons' design: the settings all of them share, their four colour schemes,
// icons and the settings that differ from button to button.

#include "app/GlimUI.h"
#include "controls/button/Lumo.Button.h"
#include "viewer/Symbols.h"
#include "viewer/WindowButtons.h"

namespace current {

namespace {

using glim::TColorScheme;

// The accent scheme's face colours are design values only: with acAccentAdjust the
// button derives them from the desktop's accent colour whenever it paints.
constexpr TColorScheme kAccent{.Face = {.Enter = 0xC3A488, .Leave = 0x9B7C60, .Down = 0x735438},
                               .Line = 0x735438,
                               .Text = {.Enter = 0xFFFFFF, .Leave = 0xFFFFFF, .Down = 0xFFFFFF},
                               .PresetColor = 0xFF0000,
                               .UnderLine = true,
                               .UnderLineRound = false};
constexpr TColorScheme kStar = glim::StarScheme(kAccent);
constexpr TColorScheme kExit{.Face = {.Enter = 0x3737FF, .Leave = 0x0000FF, .Down = 0x0000C4},
                             .Line = 0x0000C4,
                             .Text = {.Enter = 0xFFFFFF, .Leave = 0xFFFFFF, .Down = 0xFAFAFA},
                             .PresetColor = 0x0000FF,
                             .UnderLine = true,
                             .UnderLineRound = false};
constexpr TColorScheme kClose{.Face = {.Enter = 0x0000FF, .Leave = plat::clBtnFace, .Down = 0x0000C4},
                              .Line = 0x957D66,
                              .Text = {.Enter = 0xFFFFFF, .Leave = 0x000000, .Down = 0xFFFFFF},
                              .PresetColor = 0xFF0000,
                              .UnderLine = false,
                              .UnderLineRound = true};

// What every button of the window shares, where it differs from a new button's;
// the accent and star schemes follow the desktop's accent colour.
void ApplySharedDesign(lumo::CButton &button, const TColorScheme &scheme)
{
    button.SetUseAccentColor(&scheme == &kAccent || &scheme == &kStar ? lumo::acAccentAdjust : lumo::acNone);
    button.SetRoundTransparent(false);
    button.Pen()->SetColor(plat::clBtnFace);
    button.Pen()->SetFormSyncedColor(true);
    button.Animations()->SetPAShrinkAmount(3);
}

using glim::OwnSlot;

const glim::TButtonDesign kDesigns[] = {
    {.Button = &TForm1::BtGen, .Scheme = &kAccent, .Icon = lumo::cicRetry, .ApplyOnce = false},
    {.Button = &TForm1::BtClear, .Scheme = &kAccent, .Icon = lumo::cicNoAllow, .ApplyOnce = true},
    {.Button = &TForm1::BtSave, .Scheme = &kAccent, .Icon = lumo::cicNone, .ApplyOnce = true},
    {.Button = &TForm1::BtReload, .Scheme = &kAccent, .Icon = lumo::cicRetry, .ApplyOnce = false},
    {.Button = &TForm1::BtExit, .Scheme = &kExit, .Icon = lumo::cicNo, .ApplyOnce = true},
    {.Button = &TForm1::BtHistory, .Scheme = &kAccent, .Icon = lumo::cicUpload, .ApplyOnce = true},
    {.Button = &TForm1::BtFavorites, .Scheme = &kAccent, .Icon = lumo::cicTrueYes, .ApplyOnce = true},
    {.Button = &TForm1::FavBT, .Scheme = &kStar, .Icon = lumo::cicNone, .ApplyOnce = true},
    {.Button = &TForm1::BtTheme, .Scheme = &kStar, .Icon = lumo::cicNone, .ApplyOnce = true},
    {.Button = &TForm1::Back, .Scheme = &kAccent, .Icon = lumo::cicBack, .ApplyOnce = false},
    {.Button = &TForm1::Next, .Scheme = &kAccent, .Icon = lumo::cicNext, .ApplyOnce = false},
    {.Button = &TForm1::BtWeb, .Scheme = &kAccent, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = &TForm1::BtCopy, .Scheme = &kAccent, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = OwnSlot(&TForm1::BtSettings), .Scheme = &kAccent, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = &TForm1::BtAbout, .Scheme = &kAccent, .Icon = lumo::cicQuestion, .ApplyOnce = true},
    {.Button = &TForm1::CloseHist, .Scheme = &kClose, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = &TForm1::ClosFav, .Scheme = &kClose, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = OwnSlot(&TForm1::CloseSet), .Scheme = &kClose, .Icon = lumo::cicNone, .ApplyOnce = false},
    {.Button = OwnSlot(&TForm1::CButton1), .Scheme = &kAccent, .Icon = lumo::cicArrow, .ApplyOnce = true},
};

} // namespace

void TForm1::ApplyButtonDesign()
{
    glim::ApplyDesigns(*this, kDesigns, [](lumo::TButtonBase &button, const TColorScheme &scheme) {
        ApplySharedDesign(Revised(&button), scheme);
    });
    // The Save button's picture is a PNG with transparency, like a stored design picture.
    Revised(BtSave).SetBPicture(savePicture_.get());
    // Copy and Settings draw their caption glyph from the icon font.
    Revised(BtCopy).SetBSegoeIcon(QString(QChar(0xE8C8)));
    Revised(BtSettings).SetBSegoeIcon(QString(QChar(0xE713)));
}

} // namespace current
