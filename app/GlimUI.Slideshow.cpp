// The slideshow: asking for the pace, starting and stopping the full-screen show,
// its steps, and the pause after the pointer has moved over the pictures a while,
// with its banner.
#include <QMouseEvent>
#include <QPalette>
#include <QWindow>

#include <algorithm>

#include "app/GlimUI.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "platform/Colors.h"
#include "platform/Convert.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"
#include "platform/Fonts.h"

namespace current {

namespace {

// Pointer movements over the pictures that pause a running show.
constexpr int kPauseMovements = 26;

// A label that reports left clicks (the pause banner).
class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        plat::Guard([&] {
            if (event->button() == Qt::LeftButton && OnClick)
                OnClick();
        });
    }
};

} // namespace

// The picture's clicks and movements reach the slideshow; its pause banner.
void TForm1::CreateSlideshowControls()
{
    imgd->OnClick = [this](glim::TPictureView *) { ActNow([this] { imgdClick(); }); };
    imgd->OnMouseMove = [this](glim::TPictureView *sender, Qt::KeyboardModifiers shift, int x, int y) {
        PauseShow(sender, shift, x, y);
    };
    auto *pause = new TClickLabel(QString::fromUtf16(u"\u23F8\uFE0F\u25B6\uFE0F Show Paused [CLICK TO RESUME]"), iholdaa);
    ShowPause = pause;
    pause->OnClick = [this] { ActNow([this] { ShowPauseClick(); }); };
    ShowPause->setAlignment(Qt::AlignCenter);
    ShowPause->setFont(plat::TFont::Named(QStringLiteral("Segoe UI"), -16, true).ToQFont());
    // Only the background is the banner's own; the text colour comes from the look
    // in force. (A style sheet would keep the palette of the look before.)
    QPalette banner;
    banner.setColor(QPalette::Window, plat::ToQColor(plat::clGray));
    ShowPause->setPalette(banner);
    ShowPause->setAutoFillBackground(true);
    ShowPause->setCursor(Qt::PointingHandCursor);
    ShowPause->hide();
    // The banner lies right above the picture, under the information panel and the strip.
    ShowPause->stackUnder(InfoPn);
}

// The pause banner spans the top of the picture area, as tall as its text needs.
void TForm1::PlacePauseBanner()
{
    ShowPause->setGeometry(0, 0, iholdaa->width(), std::min(30, ShowPause->sizeHint().height() + 6));
}

void TForm1::CButton1Click()
{
    QString Value = QStringLiteral("5");
    if (!lumo::InputDialog(QStringLiteral("Slideshowspeed"),
                           QStringLiteral("Enter a value in seconds for each image to show"), Value, true, true,
                           QChar(), plat::clWindow, true, -1, false))
        return;
    if (Value.isEmpty())
        Value = QStringLiteral("5");
    const int seconds = plat::StrToInt(Value);
    // One second less than asked (four less with the grid, which takes longer to fill).
    int64_t a = int64_t(seconds) - 1;
    if (MultiView->isChecked())
        a -= 3;
    if (a <= 0)
        a = 1;
    // A pace of weeks still fits the timer instead of wrapping round.
    ShowTimer->setInterval(int(std::min<int64_t>(a * 1000, std::numeric_limits<int>::max())));
    SwitchSlideshow(false);
}

// The pointer is hidden exactly while the show runs; starting or resuming hides
// it once, pausing or stopping shows it once, so the display count stays balanced
// whatever order pause and stop come in.
void TForm1::SetPointerHidden(bool hidden)
{
    if (hidden == pointerHidden_)
        return;
    plat::ShowCursor(!hidden);
    pointerHidden_ = hidden;
}

void TForm1::SwitchSlideshow(bool Stop)
{
    slideshow = !Stop;
    if (!Stop) {
        Favs->hide();
        Settings->hide();
        Hist->hide();
        movecount = 0;
        GenNewOnError->setChecked(true);
        SetPointerHidden(true);
        EnterShowWindowState();
        holdMargins_ = false;
        LayOutWindow();
        ShowTimer->start();
        // The first step comes at once, as soon as the action that started the show ends.
        BusyState().WhenIdle([this] { return ShowTimerTimer(); });
        return;
    }
    holdMargins_ = true;
    LayOutWindow();
    SetPointerHidden(false);
    LeaveShowWindowState();
    ShowPause->hide();
    ShowTimer->stop();
}

// Drops or restores the frame while the window stays mapped. setWindowFlag would
// unmap and map it again, and a window manager clears the state of an unmapped
// window: when it gets to that after the full-screen request (as while the grid's
// downloads hold the event loop), the window comes back in the normal state.
void TForm1::SetFrameless(bool frameless)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, frameless);
    if (windowHandle() == nullptr) {
        setWindowFlags(flags);
        return;
    }
    overrideWindowFlags(flags);
    windowHandle()->setFlags(flags);
}

// No frame, covering the whole screen the window is on. Full screen rather than
// maximised: a maximised window leaves the desktop's panels uncovered.
void TForm1::EnterShowWindowState()
{
    // The normal place, also of a maximised window (not its maximised size).
    if (!isFullScreen())
        normalGeometry_ = normalGeometry();
    SetFrameless(true);
    showFullScreen();
}

// The sizeable frame, the normal state, and the size and place the window had in
// that state before the show.
void TForm1::LeaveShowWindowState()
{
    SetFrameless(false);
    showNormal();
    if (normalGeometry_.isValid())
        setGeometry(normalGeometry_);
}

plat::TTask TForm1::ShowTimerTimer()
{
    ShowTimer->stop();
    co_await GenerateNew();
    if (slideshow)
        ShowTimer->start(); // a fresh period from now
}

void TForm1::PauseShow(QWidget *, Qt::KeyboardModifiers, int, int)
{
    if (!slideshow)
        return;
    ++movecount;
    if (movecount >= kPauseMovements && ShowPause->isHidden()) {
        ShowTimer->stop();
        PlacePauseBanner();
        ShowPause->show();
        SetPointerHidden(false);
    }
}

void TForm1::ShowPauseClick()
{
    movecount = 0;
    ShowPause->hide();
    SetPointerHidden(true);
    ShowTimer->start();
}

void TForm1::imgdClick()
{
    if (slideshow)
        SwitchSlideshow(true);
}

} // namespace current
