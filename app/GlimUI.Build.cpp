// The current window's own controls: its buttons, the Settings panel, the
// slideshow's pause banner and the six-picture grid, and its layout. Places are
// left, top, width, height at the design client size of 862 x 438.
#include <QMouseEvent>
#include <QPalette>

#include "app/GlimUI.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "controls/button/Lumo.Button.h"
#include "viewer/WindowButtons.h"

namespace {

using Place = glim::TButtonPlace;
using Shared = glim::TSharedButtons;
using glim::TAnchor;

using glim::OwnSlot;

// The rows in creation (and stacking) order: the lower row with Exit, the upper
// row's start both windows share, the upper row's end with Settings.
const Place kLowerRow[] = {
    Shared::Gen,
    {&TForm1::BtClear, "BtClear", {231, 390, 141, 40}, TAnchor::BottomLeft, u"Clear Image", "", true},
    {&TForm1::BtSave, "BtSave", {364, 390, 121, 40}, TAnchor::BottomLeft, u"Save", "", true},
    {&TForm1::BtReload, "BtReload", {491, 390, 90, 40}, TAnchor::BottomLeft, u"Reload", "Reload Image", false},
    Shared::Exit,
};
const Place kUpperRowEnd[] = {
    Shared::Web,
    {&TForm1::BtCopy, "BtCopy", {491, 341, 42, 40}, TAnchor::BottomLeft, u"\uE8C8", "Copy Url", false},
    {OwnSlot(&TForm1::BtSettings), "BtSettings", {539, 341, 42, 40}, TAnchor::BottomLeft, u"\uE713", "Settings", true},
    Shared::About,
};
const glim::TButtonRows kButtons = {kLowerRow, Shared::UpperRowStart, kUpperRowEnd};

void SetLabelFont(QLabel *label, const QString &name, int height, bool bold = false)
{
    label->setFont(plat::TFont::Named(name, height, bold).ToQFont());
}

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

void TForm1::CreateControls()
{
    SetUpWindow();
    glim::MakeButtons(*this, kButtons);
    SetUpButtons();
    CreatePictureArea();
    CloseHist = glim::MakeCloseButton(*this, Hist, "CloseHist", [this] { CloseHistClick(); });
    ClosFav = glim::MakeCloseButton(*this, Favs, "ClosFav", [this] { ClosFavClick(); });
    CreateSettingsPanel();
    CreateSlideshowControls();
    CreateMultiView();
    CreateTimersAndMenus();
    ShowTimer = new QTimer(this);
    ShowTimer->setInterval(5000);
    connect(ShowTimer, &QTimer::timeout, this, [this] { Handle([this] { ShowTimerTimer(); }); });
    ApplyButtonDesign();
    LayOutWindow();
    // Settings is the leftmost panel; its button comes after Copy.
    glim::FollowLayoutInTabOrder(*this, {CloseSet, GenNewOnError, SkipSeen, MultiView, CButton1}, {BtSettings});
}

void TForm1::SetUpButtons()
{
    glim::SetUpSharedButtons(*this);
    for (lumo::TButtonBase *glyph : {BtCopy, BtSettings})
        glim::SetCaptionFace(*glyph, QStringLiteral("Segoe Fluent Icons"), -16);
    Revised(Back).SetShowCaption(false);
    Revised(Next).SetShowCaption(false);
    BtSettings->OnClick = [this](lumo::TButtonBase *) { BtSettingsClick(); };
}

// The Settings panel, left of Favorites: the options and the slideshow's start.
void TForm1::CreateSettingsPanel()
{
    Settings = CreateSidePanel(Label5, QStringLiteral("Settings"), Label6, QStringLiteral("Program settings"));
    CloseSet = glim::MakeCloseButton(*this, Settings, "CloseSet", [this] { CloseSetClick(); });
    GenNewOnError = new QCheckBox(QStringLiteral("Generate new on error"), Settings);
    GenNewOnError->setGeometry(20, 75, 181, 17);
    SkipSeen = new QCheckBox(QStringLiteral("Skip Already seen"), Settings);
    SkipSeen->setGeometry(20, 98, 181, 17);
    MultiView = new QCheckBox(QStringLiteral("Multi-View"), Settings);
    MultiView->setGeometry(20, 121, 181, 17);
    CButton1 = MakeButton(Settings, QStringLiteral("Start Slideshow"));
    CButton1->setGeometry(20, 148, 181, 32);
    CButton1->setObjectName(QStringLiteral("CButton1"));
    CButton1->OnClick = [this](lumo::TButtonBase *) { CButton1Click(); };
}

// The picture's clicks and movements reach the slideshow; its pause banner.
void TForm1::CreateSlideshowControls()
{
    imgd->OnClick = [this](glim::TPictureView *) { imgdClick(); };
    imgd->OnMouseMove = [this](glim::TPictureView *sender, Qt::KeyboardModifiers shift, int x, int y) {
        PauseShow(sender, shift, x, y);
    };
    auto *pause = new TClickLabel(QString::fromUtf16(u"\u23F8\uFE0F\u25B6\uFE0F Show Paused [CLICK TO RESUME]"), iholdaa);
    ShowPause = pause;
    pause->OnClick = [this] { ShowPauseClick(); };
    ShowPause->setAlignment(Qt::AlignCenter);
    SetLabelFont(ShowPause, QStringLiteral("Segoe UI"), -16, true);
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

void TForm1::CreateMultiView()
{
    MultiViewList = new QWidget(iholdaa);
    MultiViewList->hide();
    for (int cell = 1; cell <= 6; ++cell) {
        auto *view = new glim::TPictureView(MultiViewList);
        view->setObjectName(QStringLiteral("MultV_%1").arg(cell));
        view->setProperty("Tag", cell);
        view->OnClick = [this](glim::TPictureView *sender) { MultVClick(sender); };
        view->OnMouseMove = [this](glim::TPictureView *sender, Qt::KeyboardModifiers shift, int x, int y) {
            PauseShow(sender, shift, x, y);
        };
        view->SetImageCollection(&MultiCollect);
        view->SetImageName(QStringLiteral("Bell Gray"));
        MultV[static_cast<size_t>(cell)] = view;
    }
}

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins (none while a slideshow covers the window).
void TForm1::LayOutWindow()
{
    glim::PlaceButtons(*this, kButtons);
    if (holdMargins_)
        hold->setGeometry(20, 20, width() - 40, height() - 120);
    else
        hold->setGeometry(rect());
}

void TForm1::LayOutPictureArea()
{
    TViewerWindow::LayOutPictureArea();
    MultiViewList->setGeometry(iholdaa->rect());
    // The banner is measured when it shows, and follows the area while it is shown.
    if (!ShowPause->isHidden())
        PlacePauseBanner();
}

// The pause banner spans the top of the picture area, as tall as its text needs.
void TForm1::PlacePauseBanner()
{
    ShowPause->setGeometry(0, 0, iholdaa->width(), std::min(30, ShowPause->sizeHint().height() + 6));
}
