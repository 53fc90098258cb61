// The shared window's start and close (the data folder, the markers, the list
// files and the temporary pictures) and its plain show/hide handlers.
#include "viewer/ViewerWindow.h"

#include <QCloseEvent>

#include "ServiceSettings.h"

#include "platform/Exceptions.h"
#include "platform/StyleManager.h"
#include "viewer/Symbols.h"
#include "viewer/WindowHelpers.h"

namespace glim {

inline namespace unit_globals {
std::shared_ptr<plat::THttpClient> FHTTP;
QString currentid;
QString tempstore;
bool dark = false;
QString localfolder;
} // namespace unit_globals

namespace {

// The look button shows the look it switches to: the sun in the dark look.
void ShowLookOnButton(lumo::TButtonBase &button, bool darkLook)
{
    button.TextColors()->SetLeave(darkLook ? 0x00FFFF : 0xFFFFFF);
    button.TextColors()->SetEnter(darkLook ? 0xFFFFFF : 0x00FFFF);
    button.SetText(QString(QChar(darkLook ? 0x2600 : 0x263D)));
    button.Invalidate();
}

// The star is yellow while the picture on show is a favorite.
void ShowStarOnButton(lumo::TButtonBase &button, bool favorite)
{
    const plat::TColor star = favorite ? 0x00FFFF : 0xFFFFFF;
    button.TextColors()->SetLeave(star);
    button.TextColors()->SetEnter(star);
    button.Invalidate();
}

} // namespace

TViewerSettings TViewerSettings::FromBuild()
{
    return TViewerSettings{QStringLiteral(GLIMMORA_SERVICE_URL), QStringLiteral(GLIMMORA_EXTRA_CA)};
}

TViewerWindow::TViewerWindow(const TEdition &edition, const TViewerSettings &settings, TWindowEnvironment environment,
                             QWidget *parent)
    : QWidget(parent), settings_(settings), edition_(edition), environment_(std::move(environment)),
      busy_(std::make_unique<plat::TBusyState>(this, environment_.ReportError))
{
    // Page addresses are the base address followed directly by a code.
    if (!settings_.ServiceUrl.endsWith(u'/'))
        settings_.ServiceUrl += u'/';
    ImgColect.Add(QStringLiteral("Bell Gray"), PlaceholderPicture());
}

TViewerWindow::~TViewerWindow()
{
    // A running action and load are cancelled before any control goes away.
    busy_->Cancel();
    loader_.reset();
}

void TViewerWindow::FormCreate()
{
    FHTTP = std::make_shared<plat::THttpClient>(settings_.ExtraCaFile);
    FHTTP->Request.AcceptLanguage = QStringLiteral("en");
    FHTTP->Request.UserAgent = QStringLiteral("Mozilla/5.0");
    try {
        localfolder = DataFolder();
    } catch (const plat::Exception &error) {
        // Without a data folder nothing is read or written; pictures cannot load.
        localfolder.clear();
        environment_.ReportError(error.Message());
    }
    Stat->hide();
    tempstore = localfolder.isEmpty() ? QString() : localfolder + QStringLiteral("temp.");
    worker_ = std::make_unique<plat::TWorker>();
    StartLoader();
    RestoreSettings();
}

void TViewerWindow::StartLoader()
{
    loader_ = std::make_unique<TImageLoader>(
        tempstore, *worker_, *busy_,
        [this](const TLoadRecord &record, TLoadResult &result) { return CompleteLoad(record, result); });
}

void TViewerWindow::RestoreSettings()
{
    // The light look is applied too, so the desktop's own palette (a dark one on a
    // dark desktop) never shows while dark is false; BtTheme keeps its design text.
    if (!localfolder.isEmpty() && MarkerExists(localfolder + "dark.dat"))
        ChangeAppTheme(true);
    else
        plat::TStyleManager::TrySetStyle(plat::TStyleManager::kWindows);
    if (localfolder.isEmpty())
        return;
    for (const TOptionMarker &option : OptionMarkers())
        option.Box->setChecked(MarkerExists(localfolder + option.FileName));
    historyRead_ = RestoreList(localfolder + "history.dat", itemhistory, HistoryEncoding);
    favoritesRead_ = RestoreList(localfolder + "favlist.dat", favlist, FavoritesEncoding);
}

// A list that cannot be read is reported on its own, so the other list still loads.
bool TViewerWindow::RestoreList(const QString &fileName, QListWidget *list, TTextEncoding &encoding)
{
    try {
        LoadListFile(fileName, list, encoding);
        return true;
    } catch (const plat::Exception &error) {
        environment_.ReportError(error.Message());
        return false;
    }
}

bool TViewerWindow::Handle(const std::function<void()> &handler) const
{
    return plat::Guard(handler, environment_.ReportError);
}

void TViewerWindow::closeEvent(QCloseEvent *event)
{
    BeforeClose();
    bool CanClose = true;
    const bool completed = Handle([&] { FormCloseQuery(CanClose); });
    if (completed && CanClose)
        event->accept();
    else
        event->ignore();
}

void TViewerWindow::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    // The action under way ends here, quietly: the rest of it does not run.
    busy_->Cancel();
    StopLoading();
    DeleteTemporaryPictures(tempstore);
    SaveSettings();
    FHTTP.reset();
}

// Cancels a running load before its temporary file is deleted. Its completion
// never runs, so Generate, the indicator and the information panel are set back
// here: when saving then fails, the window stays open and must stay usable.
void TViewerWindow::StopLoading()
{
    if (loader_)
        loader_->CancelAndWait();
    if (!Stat->isHidden())
        ShowInfoPanelState(panelBeforeLoad_);
    BtGen->setEnabled(true);
    Stat->hide();
}

// Raises EInOutError on the first failure; the window then stays open.
void TViewerWindow::SaveSettings()
{
    if (localfolder.isEmpty())
        return;
    WriteMarker(localfolder + "dark.dat", dark);
    for (const TOptionMarker &option : OptionMarkers())
        WriteMarker(localfolder + option.FileName, option.Box->isChecked());
    WriteList(localfolder + "history.dat", itemhistory, HistoryEncoding, historyRead_);
    WriteList(localfolder + "favlist.dat", favlist, FavoritesEncoding, favoritesRead_);
}

// A list file that could not be read at the start is kept as it is (the list on
// screen started empty and must not replace it): the entries of this run go into a
// file beside it, and the user is told where.
void TViewerWindow::WriteList(const QString &fileName, QListWidget *list, TTextEncoding encoding, bool fileRead)
{
    const QStringList entries = ListEntries(list);
    if (fileRead) {
        WriteTextList(fileName, entries, encoding);
        return;
    }
    if (entries.isEmpty())
        return;
    const QString beside = fileName + environment_.Now().toString(QStringLiteral(".yyyyMMdd-HHmmss"));
    WriteTextList(beside, entries, encoding);
    environment_.ReportError(
        QStringLiteral("\"%1\" could not be read at the start and was left as it was. The entries of this run were "
                       "written to \"%2\".")
            .arg(fileName, beside));
}

void TViewerWindow::BtHistoryClick()
{
    Hist->setVisible(Hist->isHidden());
}

void TViewerWindow::BtFavoritesClick()
{
    Favs->setVisible(Favs->isHidden());
}

void TViewerWindow::CloseHistClick()
{
    Hist->hide();
}

void TViewerWindow::ClosFavClick()
{
    Favs->hide();
}

void TViewerWindow::BtClearClick()
{
    if (ImgColect.Count() > 1)
        ImgColect.Delete(1);
    ClearGrid();
    imgd->update();
}

void TViewerWindow::BtExitClick()
{
    close();
}

void TViewerWindow::BtThemeClick()
{
    ChangeAppTheme(!dark);
}

void TViewerWindow::ChangeAppTheme(bool themd)
{
    plat::TStyleManager::TrySetStyle(themd ? plat::TStyleManager::kWindows10Dark : plat::TStyleManager::kWindows);
    ShowLookOnButton(*BtTheme, themd);
    Stat->SetIndicatorColor(themd ? Qt::white : Qt::black);
    dark = themd;
}

void TViewerWindow::CheckIfFavorite()
{
    ShowStarOnButton(*FavBT, IndexOfText(favlist, currentid) != -1);
    Back->setEnabled(IndexOfText(itemhistory, currentid) > 0);
}

} // namespace glim
