#pragma once
// The earlier edition's main window: the viewer without the Settings panel, the
// slideshow and the six-picture grid, built from the earlier controls. The code is
// split by job like the current window's: GlimUI.Build.cpp makes and lays out the
// controls, GlimUI.Look.cpp gives the buttons their design, GlimUI.cpp holds the
// start, the close and the plain show/hide handlers, GlimUI.Service.cpp the page
// fetch, GlimUI.Loader.cpp the loads, GlimUI.History.cpp the lists and
// GlimUI.Sharing.cpp Save, Web, Copy and the notices.
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

#include "early/controls/button/Lumo.Button.h"
#include "platform/HttpClient.h"
#include "viewer/ImageCollection.h"
#include "viewer/ImageLoader.h"
#include "viewer/ListStorage.h"
#include "viewer/ViewerWidgets.h"

namespace early {

// Where the image service is and which extra certificate authority to trust.
struct TViewerSettings {
    QString ServiceUrl;  // ends in a slash
    QString ExtraCaFile; // empty: the system store only
    // The values the program was built with.
    static TViewerSettings FromBuild();
};

class TForm1;
class TAboutF;

// Globals of the unit (the window's own state).
extern TForm1 *Form1;
extern std::shared_ptr<plat::THttpClient> FHTTP;
extern QString currentid;
extern QString tempstore;
extern bool dark;
extern QString localfolder;
// The program's About window (set by the entry, as Form1 is).
extern TAboutF *AboutF;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const TViewerSettings &settings = TViewerSettings::FromBuild(), QWidget *parent = nullptr);
    ~TForm1() override;

    // Buttons of the window.
    CButton *BtGen, *BtClear, *BtSave, *BtReload, *BtExit, *BtHistory, *BtFavorites, *FavBT, *BtTheme, *Back, *Next,
        *BtWeb, *BtCopy, *BtAbout;
    // The picture area and its side panels.
    QFrame *hold, *Hist, *Favs;
    QLabel *Label1, *Label2, *Label3, *Label4;
    CButton *CloseHist, *ClosFav;
    glim::TListBox *itemhistory, *favlist;
    QWidget *iholdaa;
    glim::TPictureView *imgd;
    QFrame *InfoPn;
    QLabel *Inf, *err, *exx, *TipIn;
    glim::TActivityIndicator *Stat;
    QFrame *Notif;
    QLabel *ai_1, *ai_2;
    QTimer *Timer1, *TimeOutNotif;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Delete1, *CopyLink1, *N1, *ClearHistory1;
    QAction *MenuItem1, *MenuItem2, *MenuItem3, *MenuItem4;
    QString SavePictureDialog1Filter = QStringLiteral("Portable Network Graphics (*.png)|*.png");
    glim::TImageCollection ImgColect;

    const TViewerSettings &ViewerSettings() const { return settings_; }
    glim::TImageLoader &Loader() { return *loader_; }
    // Which encoding each list was read in (written back the same way).
    glim::TTextEncoding HistoryEncoding = glim::TTextEncoding::Plain;
    glim::TTextEncoding FavoritesEncoding = glim::TTextEncoding::Plain;

    // Start and close.
    void FormCreate();
    void FormCloseQuery(bool &CanClose);

    // Panels, clearing, exit, look.
    void BtHistoryClick();
    void BtFavoritesClick();
    void CloseHistClick();
    void ClosFavClick();
    void BtClearClick();
    void BtExitClick();
    void BtThemeClick();
    void BtAboutClick();
    void ChangeAppTheme(bool themd);
    void CheckIfFavorite();
    void Timer1Timer();
    void TimeOutNotifTimer();

    // The image service client. DrawCode makes one random code (tests replace it).
    std::function<QString()> DrawCode;
    QString RandomID();
    void GetImageDat(const QString &premadeID, bool first, QString &Result);
    QString ServiceBase() const { return settings_.ServiceUrl; }

    // The loader.
    void GenerateNew();
    void BtReloadClick();
    void LoadImage(const QString &id);

    // History and favorites.
    void FavBTClick();
    void BackClick();
    void NextClick();
    void itemhistoryDblClick(glim::TListBox *Sender);
    void itemhistoryKeyPress(glim::TListBox *Sender, QChar Key);
    void itemhistoryKeyUp(glim::TListBox *Sender, int Key, Qt::KeyboardModifiers Shift);
    void favlistKeyUp(glim::TListBox *Sender, int Key, Qt::KeyboardModifiers Shift);
    void Delete1Click();
    void CopyLink1Click();
    void ClearHistory1Click();
    void Delete2Click();
    void MenuItem2Click();
    void MenuItem4Click();

    // Saving, sharing and notices.
    void BtSaveClick();
    void BtWebClick();
    void BtCopyClick();
    void TextOutputCanv(const QString &title, const QString &messag);

    // The save-file dialog: returns the chosen file name, empty when cancelled.
    // Tests replace it.
    std::function<QString(const QString &filter)> AskSaveFileName;
    // Hands a picture address to the desktop's default handler. Tests replace it.
    std::function<void(const QUrl &address)> OpenUrl;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void CreateControls();
    void CreateButtons();
    void CreatePicturePanel();
    QFrame *CreateSidePanel(QLabel *&title, const QString &titleText, QLabel *&subtitle, const QString &subtitleText,
                            CButton *&closeButton);
    void CreateInfoPanel();
    void CreateNotificationStrip();
    void CreateOverlayButtons();
    void CreateTimersAndMenus();
    void ConnectListHandlers();
    void InstallDesktopHooks();
    void ApplyButtonDesign();
    void LayOutWindow();
    void LayOutPictureArea();
    int InnerDesignWidth() const;
    void CompleteLoad(const glim::TLoadRecord &record, glim::TLoadResult &result);
    void ShowLoadFailure(const glim::TLoadResult &result);
    void RestoreSettings();
    void SaveSettings();
    void StopLoading();
    void KeepMinimumOuterSize();
    void ShowLoadingPanel();
    // What the information panel shows; a close that cancels a load puts back what
    // it showed before that load.
    struct TInfoPanelState {
        bool Shown = true, Inf = true, Err = false, Exx = false;
        int Frame = 0;
        QString Tip;
    };
    TInfoPanelState InfoPanelState() const;
    void ShowInfoPanelState(const TInfoPanelState &state);
    int AskAfterFailedFetch();
    void CopyPageLink(const QString &code) const;
    bool DownloadPicture(const QString &address, const QString &target);

    TViewerSettings settings_;
    std::unique_ptr<glim::TImageLoader> loader_;
    TInfoPanelState panelBeforeLoad_;
};

} // namespace early
