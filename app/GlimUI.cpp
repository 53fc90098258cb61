// The current window: its globals, start, the edition's choices, its button rows,
// the Settings panel, the About window, its layout and timer. Places are left,
// top, width, height at the design client size of 862 x 438.
#include "app/GlimUI.h"

#include "app/SavePicture.h"
#include "app/about/About_u.h"
#include "controls/button/Lumo.Button.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/Exceptions.h"
#include "viewer/Symbols.h"
#include "viewer/WindowButtons.h"
#include "viewer/WindowHelpers.h"

namespace current {

TForm1 *Form1 = nullptr;
bool slideshow = false;
int32_t movecount = 0;
std::array<QString, 7> multiids;

namespace {

using Place = glim::TButtonPlace;
using Shared = glim::TSharedButtons;
using glim::OwnSlot;
using glim::TAnchor;

// Five page fetches before the question; Retry starts five more, declining ends the
// action. Its window has "Segoe UI", the history list "Mul" with 18-pixel entries,
// the notification strip at 305.
constexpr glim::TEdition kEdition{.FetchAttempts = 5,
                                  .RetryStartsNewSeries = true,
                                  .DeclineEndsAction = true,
                                  .WindowFont = "Segoe UI",
                                  .HistoryList = {.Font = "Mul", .ItemHeight = 18},
                                  .NotifDesignLeft = 305};

// The rows in creation (and stacking) order: the lower row with Exit, the upper
// row's start both windows share, the upper row's end with Settings.
const Place kLowerRow[] = {
    Shared::Gen,
    {&TForm1::BtClear, "BtClear", {231, 390, 141, 40}, TAnchor::BottomLeft, u"Clear Image", "", true},
    {&TForm1::BtSave, "BtSave", {364, 390, 121, 40}, TAnchor::BottomLeft, u"Save", "", true},
    {&TForm1::BtReload, "BtReload", {491, 390, 90, 40}, TAnchor::BottomLeft, u"Reload", "Reload Image", false},
    Shared::Exit,
};
const Place kUpperRowEnd[] = {
    Shared::Web,
    {&TForm1::BtCopy, "BtCopy", {491, 341, 42, 40}, TAnchor::BottomLeft, u"\uE8C8", "Copy Url", false},
    {OwnSlot(&TForm1::BtSettings), "BtSettings", {539, 341, 42, 40}, TAnchor::BottomLeft, u"\uE713", "Settings",
     true},
    Shared::About,
};
const glim::TButtonRows kButtons = {kLowerRow, Shared::UpperRowStart, kUpperRowEnd};

} // namespace

// ---- start and the edition's choices ----------------------------------------

TForm1::TForm1(const glim::TViewerSettings &settings, glim::TWindowEnvironment environment, QWidget *parent)
    : TViewerWindow(kEdition, settings, std::move(environment), parent),
      savePicture_(TakeSavePicture())
{
    MultiCollect.Add(QStringLiteral("File Question"), glim::PlaceholderPicture());
    CreateControls();
    Handle([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    BusyState().Cancel(); // a grid fill under way ends while the grid is there
    SetPointerHidden(false); // a show running at the close hid it
}

lumo::TButtonBase *TForm1::NewButton(QWidget *parent) const
{
    return new lumo::CButton(parent);
}

lumo::CButton &TForm1::Revised(lumo::TButtonBase *button)
{
    return dynamic_cast<lumo::CButton &>(*button);
}

QString TForm1::DataFolder() const
{
    return lumo::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, lumo::adtLocal);
}

std::vector<glim::TOptionMarker> TForm1::OptionMarkers() const
{
    return {{"gennewonerror.dat", GenNewOnError}, {"skipseen.dat", SkipSeen}, {"multiview.dat", MultiView}};
}

bool TForm1::SkipsSeenCodes() const
{
    return SkipSeen->isChecked();
}

bool TForm1::GeneratesAfterFailedLoad() const
{
    return GenNewOnError->isChecked();
}

// The question after five failed page fetches in a row. During a slideshow the
// show is stopped first and only OK is offered.
int TForm1::AskAfterFailedFetches()
{
    if (slideshow) {
        SwitchSlideshow(true);
        return lumo::MessageDialog(
            QStringLiteral("A issue occured"),
            QStringLiteral("We can not connect to the lightshot servers. The slideshow has been stopped."),
            lumo::ctInformation, {plat::mbOK}, plat::clWindow, true, -1, false);
    }
    return lumo::MessageDialog(
        QStringLiteral("A issue occured"),
        QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
        lumo::ctInformation, {plat::mbOK, plat::mbRetry}, plat::clWindow, true, -1, false);
}

// ---- controls ---------------------------------------------------------------

void TForm1::CreateControls()
{
    SetUpWindow();
    glim::MakeButtons(*this, kButtons);
    SetUpButtons();
    CreatePictureArea();
    CloseHist = glim::MakeCloseButton(*this, Hist, "CloseHist", [this] { CloseHistClick(); });
    ClosFav = glim::MakeCloseButton(*this, Favs, "ClosFav", [this] { ClosFavClick(); });
    CreateSettingsPanel();
    CreateSlideshowControls();
    CreateMultiView();
    CreateTimersAndMenus();
    ShowTimer = new QTimer(this);
    ShowTimer->setInterval(5000);
    connect(ShowTimer, &QTimer::timeout, this, [this] { Act([this] { return ShowTimerTimer(); }); });
    ApplyButtonDesign();
    LayOutWindow();
    // Settings is the leftmost panel; its button comes after Copy.
    glim::FollowLayoutInTabOrder(*this, {CloseSet, GenNewOnError, SkipSeen, MultiView, CButton1}, {BtSettings});
}

void TForm1::SetUpButtons()
{
    glim::SetUpSharedButtons(*this);
    for (lumo::TButtonBase *glyph : {BtCopy, BtSettings})
        glim::SetCaptionFace(*glyph, QStringLiteral("Segoe Fluent Icons"), -16);
    Revised(Back).SetShowCaption(false);
    Revised(Next).SetShowCaption(false);
    BtSettings->OnClick = [this](lumo::TButtonBase *) { ActNow([this] { BtSettingsClick(); }); };
}

// The Settings panel, left of Favorites: the options and the slideshow's start.
void TForm1::CreateSettingsPanel()
{
    Settings = CreateSidePanel(Label5, QStringLiteral("Settings"), Label6, QStringLiteral("Program settings"));
    CloseSet = glim::MakeCloseButton(*this, Settings, "CloseSet", [this] { CloseSetClick(); });
    GenNewOnError = new QCheckBox(QStringLiteral("Generate new on error"), Settings);
    GenNewOnError->setGeometry(20, 75, 181, 17);
    SkipSeen = new QCheckBox(QStringLiteral("Skip Already seen"), Settings);
    SkipSeen->setGeometry(20, 98, 181, 17);
    MultiView = new QCheckBox(QStringLiteral("Multi-View"), Settings);
    MultiView->setGeometry(20, 121, 181, 17);
    CButton1 = MakeButton(Settings, QStringLiteral("Start Slideshow"));
    CButton1->setGeometry(20, 148, 181, 32);
    CButton1->setObjectName(QStringLiteral("CButton1"));
    CButton1->OnClick = [this](lumo::TButtonBase *) { ActNow([this] { CButton1Click(); }); };
}

void TForm1::BtSettingsClick()
{
    Settings->setVisible(Settings->isHidden());
}

void TForm1::CloseSetClick()
{
    Settings->hide();
}

void TForm1::BtAboutClick()
{
    if (AboutF != nullptr)
        AboutF->ShowOver(this);
}

// ---- layout -----------------------------------------------------------------

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins (none while a slideshow covers the window).
void TForm1::LayOutWindow()
{
    glim::PlaceButtons(*this, kButtons);
    if (holdMargins_)
        hold->setGeometry(20, 20, width() - 40, height() - 120);
    else
        hold->setGeometry(rect());
}

void TForm1::LayOutPictureArea()
{
    TViewerWindow::LayOutPictureArea();
    MultiViewList->setGeometry(iholdaa->rect());
    // The banner is measured when it shows, and follows the area while it is shown.
    if (!ShowPause->isHidden())
        PlacePauseBanner();
}

// Runs a hundred times a second, so it only asks and moves what may have changed.
void TForm1::Timer1Timer()
{
    // Resetting a count of zero changes nothing: the idle time (a round trip to
    // the X server) is asked only while there are movements to forget.
    if (movecount != 0 && lumo::SecondsSinceInput(Environment()) > 5)
        movecount = 0;
    const QPoint infoAt = slideshow ? QPoint(-InfoPn->width(), InfoPn->y())
                                    : QPoint(iholdaa->width() / 2 - InfoPn->width() / 2,
                                             iholdaa->height() / 2 - InfoPn->height() / 2);
    if (InfoPn->pos() != infoAt)
        InfoPn->move(infoAt);
    if (!MultiViewList->isHidden())
        PlaceGridCells();
}

} // namespace current
