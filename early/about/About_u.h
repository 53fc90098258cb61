#pragma once
// The earlier edition's About window: the window both editions share
// (viewer/AboutWindow.h) with a Close button of the earlier revision, in slightly
// different colours. Created once, shown without being modal over the main window;
// closing only hides it.
#include "early/controls/button/Lumo.Button.h"
#include "viewer/AboutWindow.h"

namespace early {

class TAboutF : public TAboutWindow {
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);

    // Centres the window over mainWindow (CSystem.CenterFormInForm), shows it and brings it forward.
    void ShowOver(QWidget *mainWindow);

    CButton *BtExit = nullptr;
};

} // namespace early
