#pragma once
// The main window as both editions have it; each edition's TForm1 derives from it.
//
// Written once here, for both editions:
// - the unit's globals (FHTTP, currentid, tempstore, dark, localfolder);
// - the controls both windows have, made and laid out (ViewerWindow.Build.cpp):
//   the picture area with its side lists, the information panel, the
//   notification strip, the timers and the two lists' pop-up menus, the window's
//   title, design size and least outer size;
// - history and favorites: the star, Back and Next, opening a list entry, the
//   list keys and menus (ViewerWindow.Lists.cpp);
// - saving, opening and copying the picture on show and the notification strip
//   (ViewerWindow.Sharing.cpp);
// - the page fetch and its retry loop (ViewerWindow.Service.cpp);
// - the busy state: every handler that acts runs as an action of the window's
//   plat::TBusyState (Act), and a handler that waits for a transfer is a coroutine
//   (plat::TTask) that awaits it, so the window never waits in a loop of its own;
// - Generate, Reload, the load of one picture, its completion and the
//   information panel (ViewerWindow.Loader.cpp);
// - the start and the close: the data folder, the look and option markers, the
//   list files and the temporary pictures (ViewerWindow.cpp).
// What the window's code asks of the world around it (its error reports, the save
// dialog, the address handler, the clipboard, the idle clock, random codes) goes
// through the environment it is given (TWindowEnvironment). An exception that leaves
// a handler through a control's own boundary (a button's click) is reported by the
// process environment (platform/Environment.h).
//
// The buttons both windows have are fields here, of the button base both button
// revisions share (controls/common/Lumo.ButtonBase.h); viewer/WindowButtons.h
// makes, places and colours them.
//
// An edition (its own TForm1) is data plus a few named overrides: its TEdition
// description, the answers to the questions under "What an edition decides"
// below (NewButton, the one factory its buttons come from, among them), its rows
// of buttons and their designs, and the controls only it has.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/common/Lumo.ButtonBase.h"
#include "platform/BusyState.h"
#include "platform/Colors.h"
#include "platform/Environment.h"
#include "platform/HttpClient.h"
#include "platform/Task.h"
#include "platform/Worker.h"
#include "viewer/ImageCollection.h"
#include "viewer/ImageLoader.h"
#include "viewer/ImageService.h"
#include "viewer/ListStorage.h"
#include "viewer/ViewerWidgets.h"

namespace testsvc {
struct TLoaderProbe;
}

namespace glim {

// Where the image service is and which extra certificate authority to trust.
struct TViewerSettings {
    QString ServiceUrl;  // ends in a slash
    QString ExtraCaFile; // empty: the system store only
    // The values the program was built with.
    static TViewerSettings FromBuild();
};

// What a window asks of the world around it: the desktop's services and clocks,
// and the draw of random picture codes. A window keeps the one it is given; the
// programs' windows get the desktop's and a random draw.
struct TWindowEnvironment : plat::TEnvironment {
    std::function<QString()> DrawCode = DrawRandomCode;
};

// Globals of the unit (the window's own state); a source file of an edition's
// window that uses them takes them in with `using namespace glim::unit_globals`
// (a header never does).
inline namespace unit_globals {
extern std::shared_ptr<plat::THttpClient> FHTTP;
extern QString currentid;
extern QString tempstore;
extern bool dark;
extern QString localfolder;
} // namespace unit_globals

// A list box's font (at height -16) and entry height.
struct TListLook {
    const char *Font;
    int ItemHeight;
};

// How an edition's window looks and how its page fetch meets failure.
struct TEdition {
    // Page fetches in a row before the user is asked whether to retry.
    int FetchAttempts;
    // Retry starts a new series of FetchAttempts; otherwise it fetches once more
    // and asks again after that one fails.
    bool RetryStartsNewSeries;
    // Declining the retry ends the action quietly; otherwise the action goes on
    // with an empty picture address.
    bool DeclineEndsAction;
    // The window's font (at height -11), the history list's look (the favorites
    // list has "Tahoma" with 19-pixel entries in both), and the notification
    // strip's left edge at the design size (it keeps its distance from the right).
    const char *WindowFont;
    TListLook HistoryList;
    int NotifDesignLeft;
};

// An option kept as an empty marker file in the data folder: present when checked.
struct TOptionMarker {
    const char *FileName;
    QCheckBox *Box;
};

// Places a side panel's "X" at its top right, where it stays as the panel resizes.
void DockCloseButton(QWidget *panel, QWidget *closeButton);

class TViewerWindow : public QWidget {
public:
    TViewerWindow(const TEdition &edition, const TViewerSettings &settings, TWindowEnvironment environment,
                  QWidget *parent);
    ~TViewerWindow() override;

    // The buttons both windows have, and the side panels' "X".
    lumo::TButtonBase *BtGen = nullptr, *BtClear = nullptr, *BtSave = nullptr, *BtReload = nullptr,
                      *BtExit = nullptr, *BtHistory = nullptr, *BtFavorites = nullptr, *FavBT = nullptr,
                      *BtTheme = nullptr, *Back = nullptr, *Next = nullptr, *BtWeb = nullptr, *BtCopy = nullptr,
                      *BtAbout = nullptr;
    lumo::TButtonBase *CloseHist = nullptr, *ClosFav = nullptr;
    // The picture area and its side panels.
    QFrame *hold = nullptr, *Hist = nullptr, *Favs = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    TListBox *itemhistory = nullptr, *favlist = nullptr;
    QWidget *iholdaa = nullptr;
    TPictureView *imgd = nullptr;
    QFrame *InfoPn = nullptr;
    QLabel *Inf = nullptr, *err = nullptr, *exx = nullptr, *TipIn = nullptr;
    TActivityIndicator *Stat = nullptr;
    QFrame *Notif = nullptr;
    QLabel *ai_1 = nullptr, *ai_2 = nullptr;
    QTimer *Timer1 = nullptr, *TimeOutNotif = nullptr;
    QMenu *PopupMenu1 = nullptr, *PopupMenu2 = nullptr;
    QAction *Delete1 = nullptr, *CopyLink1 = nullptr, *N1 = nullptr, *ClearHistory1 = nullptr;
    QAction *MenuItem1 = nullptr, *MenuItem2 = nullptr, *MenuItem3 = nullptr, *MenuItem4 = nullptr;
    QString SavePictureDialog1Filter = QStringLiteral("Portable Network Graphics (*.png)|*.png");
    TImageCollection ImgColect;

    const TViewerSettings &ViewerSettings() const { return settings_; }
    // Which encoding each list was read in (written back the same way).
    TTextEncoding HistoryEncoding = TTextEncoding::Plain;
    TTextEncoding FavoritesEncoding = TTextEncoding::Plain;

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
    void ChangeAppTheme(bool themd);
    void CheckIfFavorite();
    // Shows the edition's About window over this one.
    virtual void BtAboutClick() = 0;

    // The image service client.
    QString RandomID();
    plat::TTask GetImageDat(QString premadeID, int Attempt, QString &Result);
    QString ServiceBase() const { return settings_.ServiceUrl; }

    // The loader.
    plat::TTask GenerateNew();
    plat::TTask BtReloadClick();
    void LoadImage(const QString &id, bool gennewonerror = false);

    // History and favorites.
    void FavBTClick();
    plat::TTask BackClick();
    plat::TTask NextClick();
    plat::TTask itemhistoryDblClick(TListBox *Sender);
    plat::TTask itemhistoryKeyPress(TListBox *Sender, QChar Key);
    void itemhistoryKeyUp(TListBox *Sender, int Key, Qt::KeyboardModifiers Shift);
    void favlistKeyUp(TListBox *Sender, int Key, Qt::KeyboardModifiers Shift);
    void Delete1Click();
    void CopyLink1Click();
    void ClearHistory1Click();
    void Delete2Click();
    void MenuItem2Click();
    plat::TTask MenuItem4Click();

    // Saving, sharing and notices.
    plat::TTask BtSaveClick();
    plat::TTask BtWebClick();
    void BtCopyClick();
    void TextOutputCanv(const QString &title, const QString &messag);
    void TimeOutNotifTimer();
    // Runs a hundred times a second; keeps the information panel in its place.
    virtual void Timer1Timer() = 0;

    // Refuses an action on the picture on show while the six-picture grid is
    // shown (a silent abort after telling the user); nothing without a grid.
    virtual void CheckMultiView() {}

    // Runs a handler as an action of the window (platform/BusyState.h): refused while
    // the window is busy. Act takes a handler that may wait (a coroutine), ActNow one
    // that never does. True when it was taken.
    bool Act(const plat::TBusyState::TAction &action) { return busy_->Act(action); }
    bool ActNow(const std::function<void()> &handler) { return busy_->ActNow(handler); }
    plat::TBusyState &BusyState() const { return *busy_; }

    // A button of the window: a new one from the edition's NewButton, with its
    // caption in "Segoe UI Semibold" at height -16.
    lumo::TButtonBase *MakeButton(QWidget *parent, const QString &caption);

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    const TWindowEnvironment &Environment() const { return environment_; }
    // Runs one of the window's handlers as plat::Guard does, reporting through the
    // window's environment.
    bool Handle(const std::function<void()> &handler) const;
    // The page of address, or nothing when its fetch failed; a cancel raises EAbort.
    plat::TTask FetchPage(std::shared_ptr<plat::THttpClient> http, QString address, std::optional<QString> &page);
    // Downloads address into target (replaced on success; a failed download leaves
    // the old file untouched); saved tells which. Nothing without a client.
    plat::TTask DownloadPicture(QString address, QString target, bool &saved);
    // The picture worker: decodes and scales, one job after another.
    plat::TWorker &Worker() const { return *worker_; }

    // After a series of failed page fetches: asks the edition's question
    // (AskAfterFailedFetches) and answers it as the edition does. Returns the number
    // of fetches before the next question (Retry), 0 when the action goes on without
    // a picture address; raises EAbort when the action ends.
    int FetchesAfterFailedSeries();
    // Page fetches in a row before that question.
    int FetchAttempts() const { return edition_.FetchAttempts; }

    // What an edition decides. Its TEdition (given to the constructor), these
    // overrides and the public BtAboutClick (its About window) and Timer1Timer (what
    // its timer keeps placed) are every way the editions' windows differ; the
    // defaults are those of a window without the options and the grid.
    //
    // A new button of the edition's button revision: every button of the window
    // comes from here.
    virtual lumo::TButtonBase *NewButton(QWidget *parent) const = 0;
    // The question after the page fetches failed: plat::mrRetry to try again.
    virtual int AskAfterFailedFetches() = 0;
    // The data folder (each edition's library finds it); raises plat::Exception.
    virtual QString DataFolder() const = 0;
    // The option markers besides the look's "dark.dat", in their writing order.
    virtual std::vector<TOptionMarker> OptionMarkers() const { return {}; }
    // Whether a drawn code already in the history is put back for another.
    virtual bool SkipsSeenCodes() const { return false; }
    // Whether a load that fails generates a new picture in its place.
    virtual bool GeneratesAfterFailedLoad() const { return false; }
    // The six-picture grid: whether Generate fills it instead, filling, redrawing
    // and emptying it, and going back to the single picture before a load.
    virtual bool GridChosen() const { return false; }
    virtual plat::TTask FillGrid() { co_return; }
    virtual void RedrawGrid() {}
    virtual void ClearGrid() {}
    virtual void ShowSinglePicture() {}
    // What a close does before the shared close (the grid's fill under way writes
    // what it has so far).
    virtual void BeforeClose() {}
    // The layout: places the buttons and the picture area for the window's size, and
    // what lies in the picture area's inner panel for its size.
    virtual void LayOutWindow() = 0;
    virtual void LayOutPictureArea();

    // Building and laying out what both windows have (ViewerWindow.Build.cpp).
    // The title, the design client size, the font and the colour buttons blend into.
    void SetUpWindow();
    // The picture area (hold) with the picture, the information panel, the
    // notification strip and the History and Favorites panels with their lists;
    // each edition docks its own "X" buttons (DockCloseButton).
    void CreatePictureArea();
    // A side panel with its title and subtitle, left of the panels made before it.
    QFrame *CreateSidePanel(QLabel *&title, const QString &titleText, QLabel *&subtitle, const QString &subtitleText);
    // Timer1, TimeOutNotif, the lists' pop-up menus and the lists' handlers.
    void CreateTimersAndMenus();
    // Places the notification strip for its texts: wider when they need it, at its
    // distance from the inner panel's right edge.
    void PlaceNotificationStrip();
    void KeepMinimumOuterSize();

    // The two lists' pop-up menus, and the lists' and menus' handlers.
    void CreateListMenus();
    void ConnectListHandlers();

    plat::TTask CompleteLoad(const TLoadRecord &record, TLoadResult &result);
    void ShowLoadFailure(const TLoadResult &result);
    void ShowLoadingPanel();
    void RestoreSettings();
    bool RestoreList(const QString &fileName, QListWidget *list, TTextEncoding &encoding);
    void SaveSettings();
    void WriteList(const QString &fileName, QListWidget *list, TTextEncoding encoding, bool fileRead);
    void StopLoading();
    void CopyPageLink(const QString &code) const;
    // What the information panel shows; a close that cancels a load puts back what
    // it showed before that load.
    struct TInfoPanelState {
        bool Shown = true, Inf = true, Err = false, Exx = false;
        int Frame = 0;
        QString Tip;
    };
    TInfoPanelState InfoPanelState() const;
    void ShowInfoPanelState(const TInfoPanelState &state);

    TViewerSettings settings_;

private:
    friend struct testsvc::TLoaderProbe; // tests/support: the loader's state

    void CreateInfoPanel();
    void CreateNotificationStrip();
    int InnerDesignWidth() const;
    void StartLoader();

    const TEdition edition_;
    const TWindowEnvironment environment_;
    std::unique_ptr<plat::TBusyState> busy_;
    std::unique_ptr<plat::TWorker> worker_;
    std::unique_ptr<TImageLoader> loader_;
    TInfoPanelState panelBeforeLoad_;
    // Whether each list file could be read at the start (WriteList).
    bool historyRead_ = true;
    bool favoritesRead_ = true;
};

} // namespace glim
