#pragma once
// The main window of the viewer (namespace current, the current program): what it
// adds to the window both editions share (viewer/ViewerWindow.h): its buttons, the
// Settings panel, the slideshow and the six-picture grid. Its differences from the
// earlier edition are the block "What this edition decides" below.
//
// One file per feature:
// - GlimUI.cpp            the window: its globals, start, the edition's choices, its
//                         button rows, the Settings panel, the About window, the
//                         layout and the timer that keeps the information panel placed;
// - GlimUI.Slideshow.cpp  the slideshow: the pace question, full screen, the steps,
//                         the pause after pointer movements and its banner;
// - GlimUI.MultiView.cpp  the six-picture grid: its views, the fill, picking a
//                         picture, its part in the loads and the guard of the
//                         actions on the picture on show; the fill's transfers run
//                         side by side in GridFetch.{h,cpp};
// - GlimUI.Look.cpp       the look: the buttons' colour schemes, icons and pictures
//                         (the Save button's is begun at start, in SavePicture.{h,cpp}).
// What both windows share lives in viewer/ (ViewerWindow.*.cpp, WindowButtons.*).
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <future>

#include "app/GridFetch.h"
#include "viewer/ImageCollection.h"
#include "viewer/ImageLoader.h"
#include "viewer/ViewerWidgets.h"
#include "viewer/ViewerWindow.h"
#include "platform/Picture.h"

namespace lumo {
class CButton;
}

namespace current {

class TForm1;

// Globals of the unit (the window's own state); the shared ones live with the
// shared window (glim::unit_globals).
extern TForm1 *Form1;
extern bool slideshow;
extern int32_t movecount;
extern std::array<QString, 7> multiids; // index 1 to 6

class TForm1 : public glim::TViewerWindow {
    Q_OBJECT
public:
    explicit TForm1(const glim::TViewerSettings &settings = glim::TViewerSettings::FromBuild(),
                    glim::TWindowEnvironment environment = {}, QWidget *parent = nullptr);
    ~TForm1() override;

    // Buttons only this window has (the shared ones are TViewerWindow's), the
    // Settings panel, the slideshow's banner and the six-picture grid.
    lumo::TButtonBase *BtSettings, *CloseSet, *CButton1;
    QFrame *Settings;
    QLabel *Label5, *Label6;
    QCheckBox *GenNewOnError, *SkipSeen, *MultiView;
    QLabel *ShowPause;
    QWidget *MultiViewList;
    std::array<glim::TPictureView *, 7> MultV{}; // MultV[1] .. MultV[6]
    QTimer *ShowTimer;
    glim::TImageCollection MultiCollect;

    // A button of this window as what NewButton made it: a lumo::CButton.
    static lumo::CButton &Revised(lumo::TButtonBase *button);

    // Panels, about, the timer.
    void BtSettingsClick();
    void CloseSetClick();
    void BtAboutClick() override;
    void Timer1Timer() override;

    // The slideshow.
    void CButton1Click();
    void SwitchSlideshow(bool Stop);
    plat::TTask ShowTimerTimer();
    void PauseShow(QWidget *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ShowPauseClick();
    void imgdClick();

    // The six-picture grid.
    plat::TTask LoadMultiImage(int Index, int Attempt);
    plat::TTask MultVClick(glim::TPictureView *Sender);

    // The grid refuses the actions on the picture on show.
    void CheckMultiView() override;

private:
    // What this edition decides: five page fetches, then Retry starts five more
    // and declining ends the action; "Segoe UI", the history list in "Mul", the
    // strip at 305 (the constructor's TEdition); buttons of the current revision;
    // Skip seen and Generate new on error are options; the grid may take
    // Generate's place.
    lumo::TButtonBase *NewButton(QWidget *parent) const override;
    int AskAfterFailedFetches() override;
    QString DataFolder() const override;
    std::vector<glim::TOptionMarker> OptionMarkers() const override;
    bool SkipsSeenCodes() const override;
    bool GeneratesAfterFailedLoad() const override;
    bool GridChosen() const override;
    plat::TTask FillGrid() override;
    void RedrawGrid() override;
    void ClearGrid() override;
    void ShowSinglePicture() override;
    void BeforeClose() override;

    // The window (GlimUI.cpp).
    void CreateControls();
    void SetUpButtons();
    void CreateSettingsPanel();
    void LayOutWindow() override;
    void LayOutPictureArea() override;
    // The slideshow (GlimUI.Slideshow.cpp).
    void CreateSlideshowControls();
    void PlacePauseBanner();
    void SetPointerHidden(bool hidden);
    void SetFrameless(bool frameless);
    void EnterShowWindowState();
    void LeaveShowWindowState();
    // The grid (GlimUI.MultiView.cpp).
    void CreateMultiView();
    void PlaceGridCells();
    plat::TTask FillMultiView();
    plat::TTask FetchCells(std::vector<int> cells, int attempt);
    plat::TTask RunGridFetch(TGridFetch &fetch);
    std::function<QString()> CodeDrawer();
    TGridFetch::TCellState ApplyCellSteps(TGridFetch &fetch, int cell);
    void ShowCellPicture(int cell, glim::TLoadResult &result);
    // The look (GlimUI.Look.cpp).
    void ApplyButtonDesign();

    // The Save button's picture, drawn and converted for drawing on a thread of its
    // own while the window is built; ApplyButtonDesign
    // takes it.
    std::future<plat::TPicture> savePicture_;
    bool holdMargins_ = true;
    bool pointerHidden_ = false;
    QRect normalGeometry_; // the window's place before a slideshow
    TGridFetch *gridFetch_ = nullptr; // the grid fill under way
};

} // namespace current
