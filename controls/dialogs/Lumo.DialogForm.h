#pragma once
// The window of a run-time dialog: the shared dialog window (TDialogFormCore: colour,
// centring, staying above, mrCancel on close, Escape through a Cancel button only)
// with this revision's custom title bar and client sizing.
//
// Size model. With the custom title bar the window is frameless: its outer size IS
// its client size, and the title bar is an ordinary child strip at the top of the
// client area (FTitlebarHeight high). Without the custom title bar the window
// manager adds its frame: the outer size is the frame's size once the window is
// framed, and equals the client size before. Every size the dialogs compute goes
// through SetClientWidth/SetClientHeight/SetOuterHeight so that controls anchored
// to the right or bottom edge follow (as anchors do), also while the window is hidden.
#include <QPointer>
#include <algorithm>
#include <vector>

#include "controls/common/Lumo.DialogFormCore.h"
#include "platform/TitleBarPanel.h"

namespace lumo {

class CDialogForm : public TDialogFormCore {
    Q_OBJECT
public:
    CDialogForm();

    // Frameless with the given title bar (owned as a child); nullptr keeps the frame.
    void SetTitleBar(plat::TTitleBarPanel *bar);
    plat::TTitleBarPanel *TitleBar() const { return FTitleBar; }

    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int value) { SetClientSize(value, height()); }
    void SetClientHeight(int value) { SetClientSize(width(), value); }
    void SetOuterHeight(int value) { SetClientHeight(value - FrameExtra().height()); }
    void SetMinOuterHeight(int value) { setMinimumHeight(std::max(0, value - FrameExtra().height())); }
    // Nothing while the title bar is custom; else the window manager's frame as the widget reports it.
    QSize FrameExtra() const override;

    // Keeps the control's distance to the given edges when the window resizes.
    void Anchor(QWidget *control, Qt::Edges edges);

private:
    struct Anchoring {
        QPointer<QWidget> control;
        Qt::Edges edges;
    };
    void SetClientSize(int w, int h);
    void FollowAnchors(QSize delta);

    plat::TTitleBarPanel *FTitleBar = nullptr;
    std::vector<Anchoring> FAnchors;
};

} // namespace lumo
