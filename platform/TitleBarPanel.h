#pragma once
// The custom title bar of a frameless window: a strip along the top of the client
// area in the window's own colours, with the caption and a close button. Dragging
// the strip moves the window (the window system's move when it offers one, else the
// strip moves the window itself). The close button closes the window as the window
// manager's close command would.
#include <QAbstractButton>
#include <QLabel>
#include <QPoint>
#include <QWidget>

#include "platform/Colors.h"

namespace plat {

class TTitleBarCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TTitleBarCloseButton(QWidget *parent);
    void SetGlyphColor(TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TColor glyph_ = clBlack;
    bool hot_ = false;
};

class TTitleBarPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultHeight = 30;

    // Child of window, spanning its width at the top.
    explicit TTitleBarPanel(QWidget *window);

    void SetColors(TColor background, TColor foreground);
    TColor Background() const { return background_; }
    TColor Foreground() const { return foreground_; }
    QLabel *Caption() const { return caption_; }
    TTitleBarCloseButton *CloseButton() const { return close_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void FollowWindow();

    QLabel *caption_;
    TTitleBarCloseButton *close_;
    TColor background_ = clBtnFace;
    TColor foreground_ = clBlack;
    bool dragging_ = false;        // moving the window ourselves
    QPoint grabOffset_;            // press point relative to the window's top-left corner
};

} // namespace plat
