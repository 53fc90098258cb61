#pragma once
// TAboutWindow: the About window both editions show. Shared here: the window
// itself (title, size, font, the style's face colour), the logo and the four
// labels, the Close handler and showing it centred over the main window. Each
// edition adds its Close button (its own button revision and colours, stored by
// StoreAboutCloseButton of controls/common), its logo resource and the centring
// routine of its own library.
#include <QLabel>
#include <QString>
#include <QWidget>

class TAboutWindow : public QWidget {
    Q_OBJECT
public:
    // The logo is read from the resource path given (the edition registers it first).
    TAboutWindow(QWidget *parent, const QString &logoPath);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;

    void BtExitClick() { close(); }

protected:
    // Centres the window over mainWindow with the routine given (outer frames), shows
    // it and brings it forward.
    using CenterRoutine = void (*)(QWidget *form, QWidget *primaryform, bool alsoopen);
    void ShowCentred(QWidget *mainWindow, CenterRoutine center);

private:
    QLabel *AddLabel(const QString &text, int left, int top, int fontHeight);
    void CreateLogo(const QString &logoPath);
    void FollowStyle();
};
