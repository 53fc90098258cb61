#pragma once
// The About window: logo, name, version, the maker's notice and a disclaimer, with
// one Close button. Created once at start, kept for the whole run, shown without
// being modal over the main window; closing only hides it.
#include <QLabel>
#include <QWidget>

#include "controls/button/Lumo.Button.h"

class TAboutF : public QWidget {
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);

    // Centres the window over mainWindow (outer frames), shows it and brings it forward.
    void ShowOver(QWidget *mainWindow);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    lumo::CButton *BtExit = nullptr;

    void BtExitClick();

private:
    QLabel *AddLabel(const QString &text, int left, int top, int fontHeight);
    void CreateLogo();
    void CreateCloseButton();
    void FollowStyle();
};

// The program's About window (set by the entry, as Form1 is).
extern TAboutF *AboutF;
