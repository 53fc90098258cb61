#include "early/app/GlimUI.h"

#include <QCloseEvent>

#include "ServiceSettings.h"

#include "early/about/About_u.h"
#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/BlockingCall.h"
#include "platform/StyleManager.h"
#include "viewer/Symbols.h"
#include "viewer/WindowHelpers.h"

namespace early {

TForm1 *Form1 = nullptr;
std::shared_ptr<plat::THttpClient> FHTTP;
QString currentid;
QString tempstore;
bool dark = false;
QString localfolder;
TAboutF *AboutF = nullptr;

TViewerSettings TViewerSettings::FromBuild()
{
    return TViewerSettings{QStringLiteral(GLIMMORA_SERVICE_URL), QStringLiteral(GLIMMORA_EXTRA_CA)};
}

TForm1::TForm1(const TViewerSettings &settings, QWidget *parent) : QWidget(parent), settings_(settings)
{
    // Page addresses are the base address followed directly by a code.
    if (!settings_.ServiceUrl.endsWith(u'/'))
        settings_.ServiceUrl += u'/';
    // A window starts from the unit's start state.
    currentid.clear();
    dark = false;
    ImgColect.Add(QStringLiteral("Bell Gray"), glim::PlaceholderPicture());
    InstallDesktopHooks();
    CreateControls();
    plat::Guard([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // A running load is cancelled before any control goes away.
    if (loader_)
        loader_->CancelAndWait();
}

void TForm1::FormCreate()
{
    FHTTP = std::make_shared<plat::THttpClient>(settings_.ExtraCaFile);
    FHTTP->Request.AcceptLanguage = QStringLiteral("en");
    FHTTP->Request.UserAgent = QStringLiteral("Mozilla/5.0");
    try {
        localfolder = CSystem::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, adtLocal);
    } catch (const plat::Exception &error) {
        // Without a data folder nothing is read or written; pictures cannot load.
        localfolder.clear();
        plat::ReportError(error.Message());
    }
    Stat->hide();
    tempstore = localfolder.isEmpty() ? QString() : localfolder + QStringLiteral("temp.");
    loader_ = std::make_unique<glim::TImageLoader>(
        tempstore, [this](const glim::TLoadRecord &record, glim::TLoadResult &result) {
            plat::Guard([&] { CompleteLoad(record, result); });
        });
    RestoreSettings();
}

// Of the data folder's markers this edition knows only the dark look.
void TForm1::RestoreSettings()
{
    // The light look is applied too, so the desktop's own palette (a dark one on a
    // dark desktop) never shows while dark is false; BtTheme keeps its design text.
    if (!localfolder.isEmpty() && glim::MarkerExists(localfolder + "dark.dat"))
        ChangeAppTheme(true);
    else
        plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
    if (localfolder.isEmpty())
        return;
    glim::LoadListFile(localfolder + "history.dat", itemhistory, HistoryEncoding);
    glim::LoadListFile(localfolder + "favlist.dat", favlist, FavoritesEncoding);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    const bool completed = plat::Guard([&] { FormCloseQuery(CanClose); });
    if (completed && CanClose)
        event->accept();
    else
        event->ignore();
}

void TForm1::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    // A fetch or download that holds the window ends quietly once the close is done.
    plat::CancelBlockingCalls();
    StopLoading();
    glim::DeleteTemporaryPictures(tempstore);
    SaveSettings();
    FHTTP.reset();
}

// Cancels a running load before its temporary file is deleted. Its completion
// never runs, so Generate, the indicator and the information panel are set back
// here: when saving then fails, the window stays open and must stay usable.
void TForm1::StopLoading()
{
    if (loader_)
        loader_->CancelAndWait();
    if (!Stat->isHidden())
        ShowInfoPanelState(panelBeforeLoad_);
    BtGen->SetEnabled(true);
    Stat->hide();
}

// Raises EInOutError on the first failure; the window then stays open.
void TForm1::SaveSettings()
{
    if (localfolder.isEmpty())
        return;
    glim::WriteMarker(localfolder + "dark.dat", dark);
    glim::WriteTextList(localfolder + "history.dat", glim::ListEntries(itemhistory), HistoryEncoding);
    glim::WriteTextList(localfolder + "favlist.dat", glim::ListEntries(favlist), FavoritesEncoding);
}

void TForm1::BtHistoryClick()
{
    Hist->setVisible(Hist->isHidden());
}

void TForm1::BtFavoritesClick()
{
    Favs->setVisible(Favs->isHidden());
}

void TForm1::CloseHistClick()
{
    Hist->hide();
}

void TForm1::ClosFavClick()
{
    Favs->hide();
}

void TForm1::BtClearClick()
{
    if (ImgColect.Count() > 1)
        ImgColect.Delete(1);
    imgd->update();
}

void TForm1::BtExitClick()
{
    close();
}

void TForm1::BtThemeClick()
{
    ChangeAppTheme(!dark);
}

void TForm1::BtAboutClick()
{
    if (AboutF != nullptr)
        AboutF->ShowOver(this);
}

void TForm1::ChangeAppTheme(bool themd)
{
    if (themd) {
        plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows10Dark);
        BtTheme->TextColors()->SetLeave(0x00FFFF);
        BtTheme->TextColors()->SetEnter(0xFFFFFF);
        BtTheme->SetText(QString(QChar(0x2600)));
        Stat->SetIndicatorColor(Qt::white);
    } else {
        plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
        BtTheme->TextColors()->SetLeave(0xFFFFFF);
        BtTheme->TextColors()->SetEnter(0x00FFFF);
        BtTheme->SetText(QString(QChar(0x263D)));
        Stat->SetIndicatorColor(Qt::black);
    }
    BtTheme->Invalidate();
    dark = themd;
}

void TForm1::CheckIfFavorite()
{
    const plat::TColor star = glim::IndexOfText(favlist, currentid) != -1 ? 0x00FFFF : 0xFFFFFF;
    FavBT->TextColors()->SetLeave(star);
    FavBT->TextColors()->SetEnter(star);
    FavBT->Invalidate();
    Back->SetEnabled(glim::IndexOfText(itemhistory, currentid) > 0);
}

// Keeps the information panel centred in the picture area.
void TForm1::Timer1Timer()
{
    InfoPn->move(iholdaa->width() / 2 - InfoPn->width() / 2, iholdaa->height() / 2 - InfoPn->height() / 2);
}

} // namespace early
