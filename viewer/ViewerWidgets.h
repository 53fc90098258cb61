#pragma once
// Small widgets of the main window: a picture control that draws one item of an
// image collection scaled into its area (aspect ratio kept, centred), and the
// activity indicator.
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "viewer/ImageCollection.h"
#include "viewer/PictureScaling.h"

namespace glim {

class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget *parent = nullptr);

    // The picture shown: the collection item at ImageIndex, or the item named
    // ImageName when a name is set.
    void SetImageCollection(const TImageCollection *collection) { collection_ = collection; update(); }
    void SetImageIndex(int index) { index_ = index; update(); }
    void SetImageName(const QString &name) { name_ = name; update(); }
    QString ImageName() const { return name_; }
    const QImage *CurrentImage() const;
    // Where the picture lands inside the widget (empty without a picture).
    QRect PictureRect() const;

    // The view's size and device pixel ratio, for the loader's worker to scale a new
    // picture for before handing it over.
    TDrawArea DrawArea() const;
    // A copy of source scaled elsewhere (ScalePicture): repaints draw from it while it
    // fits the view's size and ratio, so the first paint of a new picture only copies.
    void AdoptScaled(const QImage &source, TScaledPicture scaled);

    std::function<void(TPictureView *)> OnClick;
    std::function<void(TPictureView *, Qt::KeyboardModifiers, int, int)> OnMouseMove;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The picture scaled to the size it is drawn at, made once per picture and size:
    // a repaint (a hover over a button above it) only copies it to the screen.
    const QImage &Scaled(const QImage &image, QSize size);

    const TImageCollection *collection_ = nullptr;
    int index_ = 1;
    QString name_;
    qint64 scaledKey_ = 0; // cacheKey of the picture scaled_ was made from
    TScaledPicture scaled_;
};

// A list box as the window's side panels use it: a double-click anywhere on it,
// a typed key and a released key reach the owner's handlers; every entry has the
// same height; a right click opens the context menu without selecting the entry
// under the pointer. The selected entry is the current one, when it is selected.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget *parent = nullptr);

    void SetItemHeight(int height);
    int ItemHeight() const { return itemHeight_; }
    // Row of the selected entry, -1 when none is selected.
    int ItemIndex() const;
    void SetItemIndex(int row);

    std::function<void(TListBox *)> OnDblClick;
    std::function<void(TListBox *, QChar)> OnKeyPress;
    std::function<void(TListBox *, int key, Qt::KeyboardModifiers)> OnKeyUp;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    int itemHeight_ = 0;
};

// A frame that lets its owner place the children whenever it is resized.
class TResizeHost : public QFrame {
public:
    using QFrame::QFrame;
    std::function<void(TResizeHost *)> OnResize;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        if (OnResize)
            OnResize(this);
    }
};

// One of the window's symbols, drawn into the square that fits the label's box. It
// is drawn when the label first shows: a symbol that only a failure shows costs
// nothing at start-up.
class TSymbolLabel : public QLabel {
public:
    TSymbolLabel(QWidget *parent, QImage (*draw)(int side));

protected:
    void showEvent(QShowEvent *event) override;

private:
    QImage (*draw_)(int side);
};

// Eight dots turning in a circle while Animate is on.
class TActivityIndicator : public QWidget {
    Q_OBJECT
public:
    explicit TActivityIndicator(QWidget *parent = nullptr);
    void SetAnimate(bool on);
    bool Animate() const { return animate_; }
    void SetIndicatorColor(const QColor &color) { color_ = color; update(); }
    QColor IndicatorColor() const { return color_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The dots turn only while they can be seen, so a hidden indicator costs nothing.
    void UpdateTimer();

    bool animate_ = false;
    QTimer timer_;
    QColor color_ = Qt::black;
    int step_ = 0;
};

} // namespace glim
