// The earlier window's own controls: its buttons, made from the earlier button
// library, and their layout. Places are left, top, width, height at the design
// client size of 862 x 438.
#include "early/app/GlimUI.h"
#include "platform/Exceptions.h"
#include "platform/Fonts.h"
#include "viewer/WindowButtons.h"

namespace early {

namespace {

using Place = glim::TButtonPlace<TForm1, CButton>;
using Shared = glim::TSharedButtons<TForm1, CButton>;
using glim::TAnchor;

// The two button rows, in creation (and stacking) order.
const Place kButtons[] = {
    Shared::Gen,
    {&TForm1::BtClear, "BtClear", {231, 390, 122, 40}, TAnchor::BottomLeft, u"Clear Image", "", true},
    {&TForm1::BtSave, "BtSave", {347, 390, 90, 40}, TAnchor::BottomLeft, u"Save", "", true},
    Shared::Exit,
    Shared::History,
    Shared::Favorites,
    Shared::Star,
    Shared::Theme,
    Shared::Back,
    Shared::Next,
};

// Web, Copy, Reload and About are made after the picture area, so they lie above it.
const Place kOverlayButtons[] = {
    Shared::Web,
    {&TForm1::BtCopy, "BtCopy", {491, 341, 42, 40}, TAnchor::BottomLeft, u"\U0001F5D0", "Copy Url", false},
    {&TForm1::BtReload, "BtReload", {443, 390, 90, 40}, TAnchor::BottomLeft, u"Reload", "Reload Image", false},
    Shared::About,
};

const auto MakeButton = glim::MakeCaptionButton<CButton>;

// Tab goes through the window as it reads: the side panels of the picture area
// from left to right (each its "X" first, then its list), then the upper button
// row and the lower one, each from left to right. Creation order would put the
// buttons laid over the picture area last. Generate keeps the focus the window
// starts with.
void FollowLayoutInTabOrder(TForm1 &w)
{
    QWidget *const order[] = {
        w.ClosFav, w.favlist, w.CloseHist, w.itemhistory,
        w.BtHistory, w.BtFavorites, w.FavBT, w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy, w.BtAbout,
        w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    w.BtGen->setFocus(Qt::OtherFocusReason);
}

} // namespace

void TForm1::CreateControls()
{
    SetUpWindow();
    glim::MakeButtons(*this, kButtons, MakeButton);
    CreatePictureArea();
    CloseHist = glim::MakeCloseButton(*this, Hist, "CloseHist", &TForm1::CloseHistClick, MakeButton);
    ClosFav = glim::MakeCloseButton(*this, Favs, "ClosFav", &TForm1::ClosFavClick, MakeButton);
    glim::MakeButtons(*this, kOverlayButtons, MakeButton);
    SetUpButtons();
    CreateTimersAndMenus();
    ApplyButtonDesign();
    LayOutWindow();
    FollowLayoutInTabOrder(*this);
}

void TForm1::SetUpButtons()
{
    for (CButton *star : {FavBT, BtTheme})
        star->SetFont(plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -21, star == BtTheme));
    BtGen->OnClick = [this](CButton *) { GenerateNew(); };
    BtClear->OnClick = [this](CButton *) { BtClearClick(); };
    BtExit->OnClick = [this](CButton *) { BtExitClick(); };
    BtHistory->OnClick = [this](CButton *) { BtHistoryClick(); };
    BtFavorites->OnClick = [this](CButton *) { BtFavoritesClick(); };
    BtTheme->OnClick = [this](CButton *) { BtThemeClick(); };
    BtSave->OnClick = [this](CButton *) { BtSaveClick(); };
    FavBT->OnClick = [this](CButton *) { FavBTClick(); };
    Back->OnClick = [this](CButton *) { BackClick(); };
    Next->OnClick = [this](CButton *) { NextClick(); };
    BtReload->OnClick = [this](CButton *) { BtReloadClick(); };
    BtAbout->OnClick = [this](CButton *) { BtAboutClick(); };
    BtWeb->OnClick = [this](CButton *) { BtWebClick(); };
    BtCopy->OnClick = [this](CButton *) { BtCopyClick(); };
}

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins.
void TForm1::LayOutWindow()
{
    glim::PlaceButtons(*this, kButtons);
    glim::PlaceButtons(*this, kOverlayButtons);
    hold->setGeometry(20, 20, width() - 40, height() - 120);
}

} // namespace early
