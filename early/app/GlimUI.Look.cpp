// The earlier buttons' design: the settings all of them share, their four colour
// schemes (stored colours: this button revision follows no accent colour), icons
// and the settings that differ from button to button.
#include "early/app/GlimUI.h"
#include "early/controls/button/Lumo.Button.h"
#include "viewer/Symbols.h"
#include "viewer/WindowButtons.h"

namespace early {

namespace {

using glim::TColorScheme;

// The scheme most rows of kDesigns point to, so a change here recolours most of the window. Line
// repeats the pressed face's value, as it does in kExit.
constexpr TColorScheme kBlue{.Face = {.Enter = 0xD7821A, .Leave = 0xC57517, .Down = 0x8E5611},
                            .Line = 0x8E5611,
                            .Text = {.Enter = 0xFFFFFF, .Leave = 0xFFFFFF, .Down = 0xFFFFFF},
                            .PresetColor = 0xFF0000,
                            .UnderLine = true,
                            .UnderLineRound = false};
// Worked out from kBlue at compile time, so editing kBlue can also alter FavBT and BtTheme, the
// two buttons that use this scheme.
constexpr TColorScheme kStar = glim::StarScheme(kBlue);
// Used by BtExit alone. Its text also changes on a press, from 0xFFFFFF to 0xFAFAFA, while kBlue
// keeps one text colour throughout.
constexpr TColorScheme kExit{.Face = {.Enter = 0x2828FF, .Leave = 0x0000FF, .Down = 0x0000D7},
                            .Line = 0x0000D7,
                            .Text = {.Enter = 0xFFFFFF, .Leave = 0xFFFFFF, .Down = 0xFAFAFA},
                            .PresetColor = 0x0000FF,
                            .UnderLine = true,
                            .UnderLineRound = false};
// For the two list-closing buttons. At rest the face is clBtnFace, the same colour
// ApplySharedDesign gives the pen, and the text is black; hovering or pressing brings in a strong
// face with white text. Unlike the other schemes written out here, it has UnderLine off and
// UnderLineRound on.
constexpr TColorScheme kClose{.Face = {.Enter = 0x0000FF, .Leave = plat::clBtnFace, .Down = 0x0000AE},
                             .Line = 0x8E5611,
                             .Text = {.Enter = 0xFFFFFF, .Leave = 0x000000, .Down = 0xFFFFFF},
                             .PresetColor = 0xFF0000,
                             .UnderLine = false,
                             .UnderLineRound = true};

// What every button of the window shares, where it differs from a new button's.
void ApplySharedDesign(CButton &button, const TColorScheme &)
{
    // None of these values depends on the scheme, which is why that parameter has no name.
    button.SetTabStop(true);
    button.SetBmpTransparentColor(0xFFFFFF);
    button.SetBmpCustomTrColor(false);
    button.SetRoundAmount(10);
    button.SetFlatButton(false);
    button.SetRoundTransparent(false);
    button.Pen()->SetColor(plat::clBtnFace);
    button.Pen()->SetWidth(0);
    button.Pen()->SetFormSyncedColor(true);
    button.UnderLine()->SetUnderLineThicknes(6);
    button.TextColors()->SetBLine(0x000000);
    button.Animations()->SetPAShrinkAmount(3);
    button.Preset()->SetKind(cbprCustom);
    button.Preset()->SetPenColorAuto(true);
    button.Preset()->SetIgnoreGlobalSync(false);
}

// Each row ties a button member to its scheme and icon. ApplyButtonDesign hands over only this
// table, so a new button needs a row here to be styled with the rest. Schemes are held by address
// and therefore have to be objects that last as long as the table, like the constants above.
const glim::TButtonDesign kDesigns[] = {
    {.Button = &TForm1::BtGen, .Scheme = &kBlue, .Icon = cicRetry, .ApplyOnce = false},
    {.Button = &TForm1::BtClear, .Scheme = &kBlue, .Icon = cicNoAllow, .ApplyOnce = true},
    {.Button = &TForm1::BtSave, .Scheme = &kBlue, .Icon = cicNone, .ApplyOnce = true},
    {.Button = &TForm1::BtReload, .Scheme = &kBlue, .Icon = cicRetry, .ApplyOnce = false},
    {.Button = &TForm1::BtExit, .Scheme = &kExit, .Icon = cicNo, .ApplyOnce = true},
    {.Button = &TForm1::BtHistory, .Scheme = &kBlue, .Icon = cicUpload, .ApplyOnce = true},
    {.Button = &TForm1::BtFavorites, .Scheme = &kBlue, .Icon = cicTrueYes, .ApplyOnce = true},
    {.Button = &TForm1::FavBT, .Scheme = &kStar, .Icon = cicNone, .ApplyOnce = true},
    {.Button = &TForm1::BtTheme, .Scheme = &kStar, .Icon = cicNone, .ApplyOnce = true},
    {.Button = &TForm1::Back, .Scheme = &kBlue, .Icon = cicBack, .ApplyOnce = false},
    {.Button = &TForm1::Next, .Scheme = &kBlue, .Icon = cicNext, .ApplyOnce = false},
    {.Button = &TForm1::BtWeb, .Scheme = &kBlue, .Icon = cicNone, .ApplyOnce = false},
    {.Button = &TForm1::BtCopy, .Scheme = &kBlue, .Icon = cicNone, .ApplyOnce = false},
    {.Button = &TForm1::BtAbout, .Scheme = &kBlue, .Icon = cicQuestion, .ApplyOnce = true},
    {.Button = &TForm1::CloseHist, .Scheme = &kClose, .Icon = cicNone, .ApplyOnce = false},
    {.Button = &TForm1::ClosFav, .Scheme = &kClose, .Icon = cicNone, .ApplyOnce = false},
};

// The Save button's bitmap: the save symbol at 40 x 40, 32 bits per pixel.
QImage SaveBitmap()
{
    // Keeping the aspect ratio means only a square symbol fills 40 x 40; one of 80 x 40 would
    // become 40 x 20. The format conversion comes last because smooth scaling may return a
    // different pixel format.
    return glim::SaveSymbol()
        .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The table's member pointers are read from this window, so the buttons must exist by now;
// CreateControls calls this after making them all.
void TForm1::ApplyButtonDesign()
{
    // The callback receives the shared base type, while the setters belong to this revision's
    // CButton. Revised casts by reference, so a button of another class raises std::bad_cast
    // instead of being skipped.
    glim::ApplyDesigns(*this, kDesigns, [](lumo::TButtonBase &button, const TColorScheme &scheme) {
        ApplySharedDesign(Revised(&button), scheme);
    });
    // BtSave's row has cicNone, so this bitmap is its picture. It is set after the table pass, so
    // nothing in that pass can replace it.
    Revised(BtSave).SetBIcoBitmap(SaveBitmap());
}

} // namespace early
