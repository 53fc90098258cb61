#pragma once
// The window of a run-time dialog.
//
// Size model. With the custom title bar the window is frameless: its outer size IS
// its client size, and the title bar is an ordinary child strip at the top of the
// client area (FTitlebarHeight high). Without the custom title bar the window
// manager adds its frame: the outer size is the frame's size once the window is
// framed, and equals the client size before. Every size the dialogs compute goes
// through SetClientWidth/SetClientHeight/SetOuterHeight so that controls anchored
// to the right or bottom edge follow (as anchors do), also while the window is hidden.
//
// Results: a button ends the modal run with its modal result; the title bar's close
// button and the window manager's close give mrCancel. Escape acts only through a
// button whose Cancel is set: without one it does nothing.
#include <QDialog>
#include <QPointer>
#include <vector>

#include "platform/Colors.h"
#include "platform/TitleBarPanel.h"

namespace lumo {

class CDialogForm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color)
public:
    CDialogForm();

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);

    // Frameless with the given title bar (owned as a child); nullptr keeps the frame.
    void SetTitleBar(plat::TTitleBarPanel *bar);
    plat::TTitleBarPanel *TitleBar() const { return FTitleBar; }

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int value) { SetClientSize(value, height()); }
    void SetClientHeight(int value) { SetClientSize(width(), value); }
    int OuterWidth() const { return width() + FrameExtra().width(); }
    int OuterHeight() const { return height() + FrameExtra().height(); }
    void SetOuterHeight(int value) { SetClientHeight(value - FrameExtra().height()); }
    void SetMinOuterHeight(int value) { setMinimumHeight(std::max(0, value - FrameExtra().height())); }

    // Keeps the control's distance to the given edges when the window resizes.
    void Anchor(QWidget *control, Qt::Edges edges);
    // Centres the window's outer frame on the primary screen.
    void CenterOnScreen();
    // Keeps the window above the application's active window while it runs.
    void StayAboveActiveWindow();

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Anchoring {
        QPointer<QWidget> control;
        Qt::Edges edges;
    };
    void SetClientSize(int w, int h);
    void FollowAnchors(QSize delta);
    QSize FrameExtra() const;

    plat::TColor FColor = plat::clBtnFace;
    plat::TTitleBarPanel *FTitleBar = nullptr;
    std::vector<Anchoring> FAnchors;
};

} // namespace lumo
