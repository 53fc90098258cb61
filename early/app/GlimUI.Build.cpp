// The earlier window's own controls: its buttons, made from the earlier button
// library, and their layout. Places are left, top, width, height at the design
// client size of 862 x 438.
#include "early/app/GlimUI.h"
#include "platform/Exceptions.h"
#include "platform/Fonts.h"
#include "viewer/WindowButtons.h"

namespace early {

namespace {

using Place = glim::TButtonPlace;
using Shared = glim::TSharedButtons;
using glim::TAnchor;

// The lower row with Exit and the upper row's start both windows share; Web,
// Copy, Reload and About are made after the picture area, so they lie above it.
const Place kLowerRow[] = {
    Shared::Gen,
    {&TForm1::BtClear, "BtClear", {231, 390, 122, 40}, TAnchor::BottomLeft, u"Clear Image", "", true},
    {&TForm1::BtSave, "BtSave", {347, 390, 90, 40}, TAnchor::BottomLeft, u"Save", "", true},
    Shared::Exit,
};
const Place kOverlayButtons[] = {
    Shared::Web,
    {&TForm1::BtCopy, "BtCopy", {491, 341, 42, 40}, TAnchor::BottomLeft, u"\U0001F5D0", "Copy Url", false},
    {&TForm1::BtReload, "BtReload", {443, 390, 90, 40}, TAnchor::BottomLeft, u"Reload", "Reload Image", false},
    Shared::About,
};
const glim::TButtonRows kButtons = {kLowerRow, Shared::UpperRowStart};
const glim::TButtonRows kAbovePictureArea = {kOverlayButtons};

} // namespace

void TForm1::CreateControls()
{
    SetUpWindow();
    glim::MakeButtons(*this, kButtons);
    CreatePictureArea();
    CloseHist = glim::MakeCloseButton(*this, Hist, "CloseHist", [this] { CloseHistClick(); });
    ClosFav = glim::MakeCloseButton(*this, Favs, "ClosFav", [this] { ClosFavClick(); });
    glim::MakeButtons(*this, kAbovePictureArea);
    glim::SetUpSharedButtons(*this);
    CreateTimersAndMenus();
    ApplyButtonDesign();
    LayOutWindow();
    glim::FollowLayoutInTabOrder(*this, {}, {});
}

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins.
void TForm1::LayOutWindow()
{
    glim::PlaceButtons(*this, kButtons);
    glim::PlaceButtons(*this, kAbovePictureArea);
    hold->setGeometry(20, 20, width() - 40, height() - 120);
}

} // namespace early
