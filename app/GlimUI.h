#pragma once
// The main window of the viewer: its controls, the unit's globals and the
// handlers. The code is split by job: GlimUI.Build.cpp makes and lays out the
// controls, GlimUI.cpp holds the start, the close and the plain show/hide
// handlers, GlimUI.Service.cpp the page fetch, GlimUI.Loader.cpp the loads.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <future>
#include <memory>

#include "viewer/ImageCollection.h"
#include "viewer/ImageLoader.h"
#include "viewer/ListStorage.h"
#include "viewer/ViewerWidgets.h"
#include "controls/button/Lumo.Button.h"
#include "platform/HttpClient.h"

// Where the image service is and which extra certificate authority to trust.
struct TViewerSettings {
    QString ServiceUrl;  // ends in a slash
    QString ExtraCaFile; // empty: the system store only
    // The values the program was built with.
    static TViewerSettings FromBuild();
};

class TForm1;

// Globals of the unit (the window's own state).
extern TForm1 *Form1;
extern std::shared_ptr<plat::THttpClient> FHTTP;
extern QString currentid;
extern QString tempstore;
extern bool dark;
extern QString localfolder;
extern bool slideshow;
extern int32_t movecount;
extern std::array<QString, 7> multiids; // index 1 to 6

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const TViewerSettings &settings = TViewerSettings::FromBuild(), QWidget *parent = nullptr);
    ~TForm1() override;

    // Buttons of the window.
    lumo::CButton *BtGen, *BtClear, *BtSave, *BtReload, *BtExit, *BtHistory, *BtFavorites, *FavBT, *BtTheme,
        *Back, *Next, *BtWeb, *BtCopy, *BtSettings, *BtAbout;
    // The picture area and its side panels.
    QFrame *hold, *Hist, *Favs, *Settings;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    lumo::CButton *CloseHist, *ClosFav, *CloseSet, *CButton1;
    glim::TListBox *itemhistory, *favlist;
    QCheckBox *GenNewOnError, *SkipSeen, *MultiView;
    QWidget *iholdaa;
    glim::TPictureView *imgd;
    QLabel *ShowPause;
    QFrame *InfoPn;
    QLabel *Inf, *err, *exx, *TipIn;
    glim::TActivityIndicator *Stat;
    QFrame *Notif;
    QLabel *ai_1, *ai_2;
    QWidget *MultiViewList;
    std::array<glim::TPictureView *, 7> MultV{}; // MultV[1] .. MultV[6]
    QTimer *Timer1, *TimeOutNotif, *ShowTimer;
    QMenu *PopupMenu1, *PopupMenu2;
    QAction *Delete1, *CopyLink1, *N1, *ClearHistory1;
    QAction *MenuItem1, *MenuItem2, *MenuItem3, *MenuItem4;
    QString SavePictureDialog1Filter = QStringLiteral("Portable Network Graphics (*.png)|*.png");
    glim::TImageCollection ImgColect, MultiCollect;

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
    void BtSettingsClick();
    void CloseHistClick();
    void ClosFavClick();
    void CloseSetClick();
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
    void GetImageDat(const QString &premadeID, int Attempt, QString &Result);
    QString ServiceBase() const { return settings_.ServiceUrl; }

    // The loader.
    void GenerateNew();
    void BtReloadClick();
    void LoadImage(const QString &id, bool gennewonerror);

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

    // The slideshow.
    void CButton1Click();
    void SwitchSlideshow(bool Stop);
    void ShowTimerTimer();
    void PauseShow(QWidget *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ShowPauseClick();
    void imgdClick();

    // The six-picture grid.
    void LoadMultiImage(int Index, int Attempt);
    void MultVClick(glim::TPictureView *Sender);

    // Saving, sharing and notices.
    void CheckMultiView();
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
                            lumo::CButton *&closeButton);
    void CreateInfoPanel();
    void CreateNotificationStrip();
    void CreateMultiView();
    void CreateTimersAndMenus();
    void ConnectListHandlers();
    void InstallDesktopHooks();
    void ApplyButtonDesign();
    void LayOutWindow();
    void LayOutPictureArea();
    void PlacePauseBanner();
    void PlaceNotificationStrip();
    void CompleteLoad(const glim::TLoadRecord &record, glim::TLoadResult &result);
    void ShowLoadFailure(const glim::TLoadResult &result);
    void RestoreSettings();
    void SaveSettings();
    void StopLoading();
    void KeepMinimumOuterSize();
    // What the information panel shows; a close that cancels a load puts back what
    // it showed before that load.
    struct TInfoPanelState {
        bool Shown = true, Inf = true, Err = false, Exx = false;
        int Frame = 0;
        QString Tip;
    };
    TInfoPanelState InfoPanelState() const;
    void ShowInfoPanelState(const TInfoPanelState &state);
    int AskAfterFailedFetches();
    void CopyPageLink(const QString &code) const;
    void ShowLoadingPanel();
    void FillMultiView();
    glim::TLoadResult DownloadCellPicture(const QString &address);
    void SetPointerHidden(bool hidden);
    void SetFrameless(bool frameless);
    void EnterShowWindowState();
    void LeaveShowWindowState();

    TViewerSettings settings_;
    // The Save button's picture, drawn and converted for drawing on a thread of its
    // own while the window is built (milliseconds of the start); ApplyButtonDesign
    // takes it.
    std::future<plat::TPicture> savePicture_;
    std::unique_ptr<glim::TImageLoader> loader_;
    bool holdMargins_ = true;
    TInfoPanelState panelBeforeLoad_;
    bool pointerHidden_ = false;
    QRect normalGeometry_; // the window's place before a slideshow
};
