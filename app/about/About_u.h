#pragma once
// The About window: logo, name, version, the maker's notice and a disclaimer, with
// one Close button. Created once at start, kept for the whole run, shown without
// being modal over the main window; closing only hides it. The window is the one
// both editions share (viewer/AboutWindow.h); this edition adds its Close button.
#include "controls/button/Lumo.Button.h"
#include "viewer/AboutWindow.h"

namespace current {

class TAboutF : public TAboutWindow {
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);

    // Centres the window over mainWindow (outer frames), shows it and brings it forward.
    void ShowOver(QWidget *mainWindow);

    lumo::CButton *BtExit = nullptr;

private:
    void CreateCloseButton();
};

// The program's About window (set by the entry, as Form1 is).
extern TAboutF *AboutF;

} // namespace current
