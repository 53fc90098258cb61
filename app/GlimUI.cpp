#include "app/GlimUI.h"

#include <QCloseEvent>
#include <QUrl>

#include "ServiceSettings.h"

#include "viewer/Symbols.h"
#include "viewer/WindowHelpers.h"
#include "app/about/About_u.h"
#include "lib/Lumo.Graphics.h"
#include "lib/Lumo.SysUtils.h"
#include "platform/BlockingCall.h"
#include "platform/StyleManager.h"

TForm1 *Form1 = nullptr;
std::shared_ptr<plat::THttpClient> FHTTP;
QString currentid;
QString tempstore;
bool dark = false;
QString localfolder;
bool slideshow = false;
int32_t movecount = 0;
std::array<QString, 7> multiids;

TViewerSettings TViewerSettings::FromBuild()
{
    return TViewerSettings{QStringLiteral(GLIMMORA_SERVICE_URL), QStringLiteral(GLIMMORA_EXTRA_CA)};
}

TForm1::TForm1(const TViewerSettings &settings, QWidget *parent)
    : QWidget(parent), settings_(settings),
      savePicture_(std::async(std::launch::async, [] {
          plat::TPicture picture = plat::TPicture::AsPng(glim::SaveSymbol());
          lumo::PrepareToDraw(picture);
          return picture;
      }))
{
    // Page addresses are the base address followed directly by a code.
    if (!settings_.ServiceUrl.endsWith(u'/'))
        settings_.ServiceUrl += u'/';
    // A window starts from the unit's start state.
    currentid.clear();
    dark = false;
    slideshow = false;
    movecount = 0;
    multiids.fill(QString());
    ImgColect.Add(QStringLiteral("Bell Gray"), glim::PlaceholderPicture());
    MultiCollect.Add(QStringLiteral("File Question"), glim::PlaceholderPicture());
    InstallDesktopHooks();
    CreateControls();
    plat::Guard([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    // A running load is cancelled before any control goes away.
    if (loader_)
        loader_->CancelAndWait();
    SetPointerHidden(false); // a show running at the close hid it
}

void TForm1::FormCreate()
{
    FHTTP = std::make_shared<plat::THttpClient>(settings_.ExtraCaFile);
    FHTTP->Request.AcceptLanguage = QStringLiteral("en");
    FHTTP->Request.UserAgent = QStringLiteral("Mozilla/5.0");
    try {
        localfolder = lumo::GetPathInAppData(QStringLiteral("GlimmoraUI"), true, true, lumo::adtLocal);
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
    // The worker scales a new picture for the picture area, so showing it only copies.
    loader_->SetPreparation([view = imgd](glim::TLoadResult &result) {
        const glim::TPictureView::TDrawArea area = view->DrawArea();
        const QSize size = glim::FittedSize(result.Picture.size(), area.Size);
        if (!size.isEmpty())
            result.Scaled = glim::ScalePicture(result.Picture, size, area.Ratio);
    });
    RestoreSettings();
}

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
    GenNewOnError->setChecked(glim::MarkerExists(localfolder + "gennewonerror.dat"));
    SkipSeen->setChecked(glim::MarkerExists(localfolder + "skipseen.dat"));
    MultiView->setChecked(glim::MarkerExists(localfolder + "multiview.dat"));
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
    BtGen->setEnabled(true);
    Stat->hide();
}

// Raises EInOutError on the first failure; the window then stays open.
void TForm1::SaveSettings()
{
    if (localfolder.isEmpty())
        return;
    glim::WriteMarker(localfolder + "dark.dat", dark);
    glim::WriteMarker(localfolder + "gennewonerror.dat", GenNewOnError->isChecked());
    glim::WriteMarker(localfolder + "skipseen.dat", SkipSeen->isChecked());
    glim::WriteMarker(localfolder + "multiview.dat", MultiView->isChecked());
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

void TForm1::BtSettingsClick()
{
    Settings->setVisible(Settings->isHidden());
}

void TForm1::CloseHistClick()
{
    Hist->hide();
}

void TForm1::ClosFavClick()
{
    Favs->hide();
}

void TForm1::CloseSetClick()
{
    Settings->hide();
}

void TForm1::BtClearClick()
{
    if (ImgColect.Count() > 1)
        ImgColect.Delete(1);
    MultiCollect.Clear();
    MultiViewList->update();
    for (int cell = 1; cell <= 6; ++cell)
        MultV[static_cast<size_t>(cell)]->update();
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
    Back->setEnabled(glim::IndexOfText(itemhistory, currentid) > 0);
}

// Runs a hundred times a second, so it only asks and moves what may have changed.
void TForm1::Timer1Timer()
{
    // Resetting a count of zero changes nothing: the idle time (a round trip to
    // the X server) is asked only while there are movements to forget.
    if (movecount != 0 && lumo::SecondsSinceInput() > 5)
        movecount = 0;
    const QPoint infoAt = slideshow ? QPoint(-InfoPn->width(), InfoPn->y())
                                    : QPoint(iholdaa->width() / 2 - InfoPn->width() / 2,
                                             iholdaa->height() / 2 - InfoPn->height() / 2);
    if (InfoPn->pos() != infoAt)
        InfoPn->move(infoAt);
    if (!MultiViewList->isHidden()) {
        // Three columns, two rows.
        const int cellWidth = MultiViewList->width() / 3;
        const int cellHeight = MultiViewList->height() / 2;
        for (int cell = 1; cell <= 6; ++cell) {
            const QRect place((cell - 1) % 3 * cellWidth, (cell - 1) / 3 * cellHeight, cellWidth, cellHeight);
            glim::TPictureView *view = MultV[static_cast<size_t>(cell)];
            if (view->geometry() != place)
                view->setGeometry(place);
        }
    }
}
