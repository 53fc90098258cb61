#pragma once
// The earlier edition's About window: logo, name, version, the maker's notice and
// a disclaimer, with one Close button of the earlier revision. Created once, shown
// without being modal over the main window; closing only hides it.
#include <QLabel>
#include <QWidget>

#include "early/controls/button/Lumo.Button.h"

namespace early {

class TAboutF : public QWidget {
    Q_OBJECT
public:
    explicit TAboutF(QWidget *parent = nullptr);

    // Centres the window over mainWindow (CSystem.CenterFormInForm), shows it and brings it forward.
    void ShowOver(QWidget *mainWindow);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    CButton *BtExit = nullptr;

    void BtExitClick();

private:
    QLabel *AddLabel(const QString &text, int left, int top, int fontHeight);
    void CreateLogo();
    void CreateCloseButton();
    void FollowStyle();
};

} // namespace early
