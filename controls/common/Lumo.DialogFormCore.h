#pragma once
// TDialogFormCore: the window both dialog revisions run in, with what it does the
// same in each. It is a plain dialog window in its own colour that never ends the
// program; its outer size is its client size plus the frame the revision counts;
// it centres its outer frame on the primary screen and stays above the window that
// was active when it was asked for. Every close command ends the modal run with
// mrCancel, and Escape ends nothing by itself: it acts only through a button whose
// Cancel is set (the earlier revision has none).
//
// The current revision (CDialogForm) adds its custom title bar (frameless, so no
// frame to count), client sizing with anchored controls and the minimum height; the
// earlier one (CMsDialogForm) its fixed layout, counted with the window manager's
// frame and laid out again whenever that frame changes.
#include <QDialog>
#include <QSize>

#include "platform/Colors.h"

namespace lumo {

class TDialogFormCore : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color)
public:
    TDialogFormCore();

    plat::TColor Color() const { return FColor; }
    void SetColor(plat::TColor color);

    // What the frame adds to the client size, as the revision counts it.
    virtual QSize FrameExtra() const = 0;
    int OuterWidth() const { return width() + FrameExtra().width(); }
    int OuterHeight() const { return height() + FrameExtra().height(); }

    // Centres the window's outer frame on the primary screen.
    void CenterOnScreen();
    // Keeps the window above the application's active window while it runs.
    void StayAboveActiveWindow();

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    plat::TColor FColor = plat::clBtnFace;
};

} // namespace lumo
