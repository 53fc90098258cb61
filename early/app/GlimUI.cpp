// The earlier window: its globals, start, the edition's choices, its button rows
// (made from the earlier button revision) and its layout. Places are left, top,
// width, height at the design client size of 862 x 438.
#include "early/app/GlimUI.h"

#include "early/about/About_u.h"
#include "early/controls/button/Lumo.Button.h"
#include "early/controls/dialogs/Lumo.MsDialog.h"
#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/Exceptions.h"
#include "platform/ModalResult.h"
#include "viewer/WindowButtons.h"

namespace early {

TForm1 *Form1 = nullptr;
TAboutF *AboutF = nullptr;

namespace {

using Place = glim::TButtonPlace;
using Shared = glim::TSharedButtons;
using glim::TAnchor;

// Two page fetches before the question; Retry fetches once more, OK lets the
// action go on with an empty address. Its window has "Tahoma", the history list
// as the favorites list, the notification strip at 525.
constexpr glim::TEdition kEdition{.FetchAttempts = 2,
                                  .RetryStartsNewSeries = false,
                                  .DeclineEndsAction = false,
                                  .WindowFont = "Tahoma",
                                  .HistoryList = {.Font = "Tahoma", .ItemHeight = 19},
                                  .NotifDesignLeft = 525};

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

// ---- start and the edition's choices ----------------------------------------

TForm1::TForm1(const glim::TViewerSettings &settings, glim::TWindowEnvironment environment, QWidget *parent)
    : TViewerWindow(kEdition, settings, std::move(environment), parent)
{
    CreateControls();
    Handle([this] { FormCreate(); });
}

lumo::TButtonBase *TForm1::NewButton(QWidget *parent) const
{
    return new CButton(parent);
}

CButton &TForm1::Revised(lumo::TButtonBase *button)
{
    return dynamic_cast<CButton &>(*button);
}

QString TForm1::DataFolder() const
{
    return CSystem::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, adtLocal);
}

int TForm1::AskAfterFailedFetches()
{
    return CMsDialog(QStringLiteral("A issue occured"),
                     QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
                     ctInformation, {plat::mbOK, plat::mbRetry}, cbprCustom, plat::clWindow, true, 0xFFA028, false);
}

void TForm1::BtAboutClick()
{
    if (AboutF != nullptr)
        AboutF->ShowOver(this);
}

// ---- controls and layout ----------------------------------------------------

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

// Keeps the information panel centred in the picture area.
void TForm1::Timer1Timer()
{
    InfoPn->move(iholdaa->width() / 2 - InfoPn->width() / 2, iholdaa->height() / 2 - InfoPn->height() / 2);
}

} // namespace early
