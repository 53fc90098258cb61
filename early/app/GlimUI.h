#pragma once
// The earlier edition's main window (namespace early, the earlier program): the
// window both editions share (viewer/ViewerWindow.h) without the Settings panel,
// the slideshow and the six-picture grid, with buttons made from the earlier
// controls. Its differences from the current edition are the block "What this
// edition decides" below.
//
// One file per feature:
// - GlimUI.cpp       the window: its globals, start, the edition's choices (the
//                    question after failed fetches among them), its button rows
//                    and its layout;
// - GlimUI.Look.cpp  the look: the buttons' colour schemes, icons and bitmap.
// What both windows share lives in viewer/ (ViewerWindow.*.cpp, WindowButtons.*).
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/HttpClient.h"
#include "viewer/ImageCollection.h"
#include "viewer/ImageLoader.h"
#include "viewer/ViewerWidgets.h"
#include "viewer/ViewerWindow.h"

namespace early {

class CButton;
class TForm1;
class TAboutF;

// Globals of the unit (the window's own state); the shared ones live with the
// shared window (glim::unit_globals).
extern TForm1 *Form1;
// The program's About window (set by the entry, as Form1 is).
extern TAboutF *AboutF;

class TForm1 : public glim::TViewerWindow {
    Q_OBJECT
public:
    explicit TForm1(const glim::TViewerSettings &settings = glim::TViewerSettings::FromBuild(),
                    glim::TWindowEnvironment environment = {}, QWidget *parent = nullptr);

    void BtAboutClick() override;
    void Timer1Timer() override;

private:
    // What this edition decides: two page fetches, then the question with OK and
    // Retry after every further failure, and OK lets the action go on with an
    // empty address; "Tahoma" in the window and both lists, the strip at 525 (the
    // constructor's TEdition); every drawn code is taken; a
    // failed load keeps its text until the next action; no option markers besides
    // the look's, no grid; buttons of the earlier revision.
    lumo::TButtonBase *NewButton(QWidget *parent) const override;
    int AskAfterFailedFetches() override;
    QString DataFolder() const override;

    // A button of this window as what NewButton made it: an early::CButton.
    static CButton &Revised(lumo::TButtonBase *button);
    void CreateControls();
    void ApplyButtonDesign();
    void LayOutWindow() override;
};

} // namespace early
