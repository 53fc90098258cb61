// Construction and layout of the main window's controls. Places are left, top,
// width, height at the design client size of 862 x 438.
#include <QHBoxLayout>
#include <QPalette>
#include <QMouseEvent>
#include <QUrl>

#include "app/GlimUI.h"
#include "viewer/Symbols.h"
#include "platform/Colors.h"
#include "platform/Fonts.h"

namespace {

constexpr int kDesignWidth = 862;
constexpr int kDesignHeight = 438;
constexpr int kPanelWidth = 220;
// Design width of the picture area's inner panel, for the strip anchored to its right.
constexpr int kInnerDesignWidth = 818;

enum class Anchor { BottomLeft, BottomRight };

struct ButtonPlace {
    lumo::CButton *TForm1::*field;
    const char *name;
    int left, top, width, height;
    Anchor anchor;
    const char16_t *text;
    const char *hint;
    bool enabled;
};

// The two button rows; the order is the creation (and stacking) order.
const ButtonPlace kButtons[] = {
    {&TForm1::BtGen, "BtGen", 20, 390, 205, 40, Anchor::BottomLeft, u"Generate new image", "", true},
    {&TForm1::BtClear, "BtClear", 231, 390, 141, 40, Anchor::BottomLeft, u"Clear Image", "", true},
    {&TForm1::BtSave, "BtSave", 364, 390, 121, 40, Anchor::BottomLeft, u"Save", "", true},
    {&TForm1::BtReload, "BtReload", 491, 390, 90, 40, Anchor::BottomLeft, u"Reload", "Reload Image", false},
    {&TForm1::BtExit, "BtExit", 741, 390, 101, 40, Anchor::BottomRight, u"Exit", "", true},
    {&TForm1::BtHistory, "BtHistory", 19, 341, 106, 40, Anchor::BottomLeft, u"History", "", true},
    {&TForm1::BtFavorites, "BtFavorites", 131, 341, 117, 40, Anchor::BottomLeft, u"Favorites", "", true},
    {&TForm1::FavBT, "FavBT", 243, 341, 48, 40, Anchor::BottomLeft, u"\U0001F31F", "Add to favorites", true},
    {&TForm1::BtTheme, "BtTheme", 300, 341, 48, 40, Anchor::BottomLeft, u"\u263D\uFE0E", "Toggle dark theme", true},
    {&TForm1::Back, "Back", 357, 341, 42, 40, Anchor::BottomLeft, u"", "Previous", false},
    {&TForm1::Next, "Next", 395, 341, 42, 40, Anchor::BottomLeft, u"", "Next", true},
    {&TForm1::BtWeb, "BtWeb", 443, 341, 42, 40, Anchor::BottomLeft, u"\U0001F310", "Open image in browser", false},
    {&TForm1::BtCopy, "BtCopy", 491, 341, 42, 40, Anchor::BottomLeft, u"\uE8C8", "Copy Url", false},
    {&TForm1::BtSettings, "BtSettings", 539, 341, 42, 40, Anchor::BottomLeft, u"\uE713", "Settings", true},
    {&TForm1::BtAbout, "BtAbout", 741, 344, 101, 40, Anchor::BottomRight, u"About", "", true},
};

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

lumo::CButton *MakeButton(QWidget *parent, const QString &text, const plat::TFont &font)
{
    auto *button = new lumo::CButton(parent);
    button->SetText(text);
    button->SetFont(font);
    return button;
}

// Tab goes through the window as it reads: the side panels of the picture area
// from left to right (each its "X" first, then what lies below), then the upper
// button row and the lower one, each from left to right. Creation order would put
// the buttons before the panels and the lower row first. Generate keeps the focus
// the window starts with.
void FollowLayoutInTabOrder(TForm1 &w)
{
    QWidget *const order[] = {
        w.CloseSet, w.GenNewOnError, w.SkipSeen, w.MultiView, w.CButton1, // Settings, the leftmost panel
        w.ClosFav, w.favlist, w.CloseHist, w.itemhistory,
        w.BtHistory, w.BtFavorites, w.FavBT, w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy, w.BtSettings, w.BtAbout,
        w.BtGen, w.BtClear, w.BtSave, w.BtReload, w.BtExit,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    w.BtGen->setFocus(Qt::OtherFocusReason);
}

} // namespace

void TForm1::CreateControls()
{
    setWindowTitle(QStringLiteral("Glimmora From ") + QUrl(settings_.ServiceUrl).host());
    resize(kDesignWidth, kDesignHeight);
    KeepMinimumOuterSize();
    setFont(plat::TFont::Named(QStringLiteral("Segoe UI"), -11).ToQFont());
    // The window's colour, which buttons on it blend their outer corners into.
    setProperty("Color", plat::clBtnFace);
    CreateButtons();
    CreatePicturePanel();
    CreateTimersAndMenus();
    ConnectListHandlers();
    ApplyButtonDesign();
    LayOutWindow();
    FollowLayoutInTabOrder(*this);
}

void TForm1::CreateButtons()
{
    const plat::TFont captionFont = plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -16);
    for (const ButtonPlace &place : kButtons) {
        lumo::CButton *button = MakeButton(this, QString::fromUtf16(place.text), captionFont);
        button->setObjectName(QString::fromLatin1(place.name));
        button->setToolTip(QString::fromUtf8(place.hint));
        button->setEnabled(place.enabled);
        this->*place.field = button;
    }
    for (lumo::CButton *star : {FavBT, BtTheme}) {
        star->SetFont(plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -21, star == BtTheme));
        star->TextColors()->SetEnter(0x00FFFF);
        star->TextColors()->SetLeave(0x00FFFF);
        star->TextColors()->SetDown(0x4080FF);
    }
    for (lumo::CButton *glyph : {BtCopy, BtSettings})
        glyph->SetFont(plat::TFont::Named(QStringLiteral("Segoe Fluent Icons"), -16));
    Back->SetShowCaption(false);
    Next->SetShowCaption(false);
    Back->SetButtonIcon(lumo::cicBack);
    Next->SetButtonIcon(lumo::cicNext);

    BtGen->OnClick = [this](lumo::CButton *) { GenerateNew(); };
    BtClear->OnClick = [this](lumo::CButton *) { BtClearClick(); };
    BtReload->OnClick = [this](lumo::CButton *) { BtReloadClick(); };
    BtExit->OnClick = [this](lumo::CButton *) { BtExitClick(); };
    BtHistory->OnClick = [this](lumo::CButton *) { BtHistoryClick(); };
    BtFavorites->OnClick = [this](lumo::CButton *) { BtFavoritesClick(); };
    BtTheme->OnClick = [this](lumo::CButton *) { BtThemeClick(); };
    BtSettings->OnClick = [this](lumo::CButton *) { BtSettingsClick(); };
    BtAbout->OnClick = [this](lumo::CButton *) { BtAboutClick(); };
    BtSave->OnClick = [this](lumo::CButton *) { BtSaveClick(); };
    BtWeb->OnClick = [this](lumo::CButton *) { BtWebClick(); };
    BtCopy->OnClick = [this](lumo::CButton *) { BtCopyClick(); };
    FavBT->OnClick = [this](lumo::CButton *) { FavBTClick(); };
    Back->OnClick = [this](lumo::CButton *) { BackClick(); };
    Next->OnClick = [this](lumo::CButton *) { NextClick(); };
}

// A side panel with its title, subtitle and "X" button; a list box in it fills the
// panel below 75 pixels with 10-pixel margins.
QFrame *TForm1::CreateSidePanel(QLabel *&title, const QString &titleText, QLabel *&subtitle,
                                const QString &subtitleText, lumo::CButton *&closeButton)
{
    auto *panel = new glim::TResizeHost(hold);
    panel->setFixedWidth(kPanelWidth);
    panel->setAutoFillBackground(true);
    panel->hide();
    title = new QLabel(titleText, panel);
    SetLabelFont(title, QStringLiteral("Segoe UI"), -24);
    title->setGeometry(16, 8, 165, 34);
    subtitle = new QLabel(subtitleText, panel);
    SetLabelFont(subtitle, QStringLiteral("Segoe UI"), -11);
    subtitle->setGeometry(16, 44, 190, 18);
    closeButton = MakeButton(panel, QStringLiteral("X"), plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -16));
    closeButton->setGeometry(185, 16, 24, 24);
    panel->OnResize = [closeButton](glim::TResizeHost *host) {
        closeButton->move(host->width() - (kPanelWidth - 185), 16);
        for (QObject *child : host->children())
            if (auto *list = qobject_cast<QListWidget *>(child))
                list->setGeometry(10, 75, host->width() - 20, host->height() - 85);
    };
    return panel;
}

void TForm1::CreatePicturePanel()
{
    hold = new QFrame(this);
    hold->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The picture area paints its own background: during a slideshow it lies over
    // the buttons, which must not show through.
    hold->setAutoFillBackground(true);
    iholdaa = new glim::TResizeHost(hold);
    Hist = CreateSidePanel(Label1, QStringLiteral("History"), Label2, QStringLiteral("Here are your recent images"),
                           CloseHist);
    itemhistory = new glim::TListBox(Hist);
    itemhistory->setFont(plat::TFont::Named(QStringLiteral("Mul"), -16).ToQFont());
    itemhistory->SetItemHeight(18);
    Favs = CreateSidePanel(Label3, QStringLiteral("Favorites"), Label4, QStringLiteral("Your favorite pictures"), ClosFav);
    favlist = new glim::TListBox(Favs);
    favlist->setFont(plat::TFont::Named(QStringLiteral("Tahoma"), -16).ToQFont());
    favlist->SetItemHeight(19);
    Settings = CreateSidePanel(Label5, QStringLiteral("Settings"), Label6, QStringLiteral("Program settings"), CloseSet);
    GenNewOnError = new QCheckBox(QStringLiteral("Generate new on error"), Settings);
    GenNewOnError->setGeometry(20, 75, 181, 17);
    SkipSeen = new QCheckBox(QStringLiteral("Skip Already seen"), Settings);
    SkipSeen->setGeometry(20, 98, 181, 17);
    MultiView = new QCheckBox(QStringLiteral("Multi-View"), Settings);
    MultiView->setGeometry(20, 121, 181, 17);
    CButton1 = MakeButton(Settings, QStringLiteral("Start Slideshow"), plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -16));
    CButton1->setGeometry(20, 148, 181, 32);
    CloseHist->setObjectName(QStringLiteral("CloseHist"));
    ClosFav->setObjectName(QStringLiteral("ClosFav"));
    CloseSet->setObjectName(QStringLiteral("CloseSet"));
    CButton1->setObjectName(QStringLiteral("CButton1"));
    CloseHist->OnClick = [this](lumo::CButton *) { CloseHistClick(); };
    ClosFav->OnClick = [this](lumo::CButton *) { ClosFavClick(); };
    CloseSet->OnClick = [this](lumo::CButton *) { CloseSetClick(); };
    CButton1->OnClick = [this](lumo::CButton *) { CButton1Click(); };

    // Side by side at the right edge, the first made the rightmost; they narrow iholdaa.
    auto *row = new QHBoxLayout(hold);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(iholdaa, 1);
    row->addWidget(Settings);
    row->addWidget(Favs);
    row->addWidget(Hist);

    imgd = new glim::TPictureView(iholdaa);
    imgd->SetImageCollection(&ImgColect);
    imgd->SetImageIndex(1);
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
    CreateInfoPanel();
    CreateNotificationStrip();
    CreateMultiView();
    static_cast<glim::TResizeHost *>(iholdaa)->OnResize = [this](glim::TResizeHost *) { LayOutPictureArea(); };
}

void TForm1::CreateInfoPanel()
{
    InfoPn = new QFrame(iholdaa);
    InfoPn->setFixedSize(263, 59);
    InfoPn->setAutoFillBackground(true);
    const auto symbol = [this](QImage (*draw)(int side)) {
        auto *label = new glim::TSymbolLabel(InfoPn, draw);
        label->setGeometry(121, 3, 31, 32);
        return label;
    };
    Inf = symbol(glim::InfoSymbol);
    err = symbol(glim::ErrorSymbol);
    err->hide();
    exx = symbol(glim::NotAvailableSymbol);
    exx->hide();
    Stat = new glim::TActivityIndicator(InfoPn);
    Stat->setGeometry(121, 3, 32, 32);
    Stat->SetAnimate(true);
    TipIn = new QLabel(QStringLiteral("Press \"generate\" to find a new image"), InfoPn);
    TipIn->setGeometry(0, 41, 265, 15);
    TipIn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetLabelFont(TipIn, QStringLiteral("Segoe UI"), -11);
}

void TForm1::CreateNotificationStrip()
{
    Notif = new QFrame(iholdaa);
    Notif->setFrameStyle(QFrame::Box | QFrame::Plain);
    Notif->setAutoFillBackground(true);
    Notif->resize(257, 54);
    Notif->hide();
    ai_1 = new QLabel(QStringLiteral("Hey!"), Notif);
    SetLabelFont(ai_1, QStringLiteral("Segoe UI"), -11, true);
    ai_1->setGeometry(12, 8, 233, 16);
    ai_2 = new QLabel(QStringLiteral("Text goes here"), Notif);
    SetLabelFont(ai_2, QStringLiteral("Segoe UI"), -11);
    ai_2->setGeometry(12, 28, 233, 16);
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

void TForm1::CreateTimersAndMenus()
{
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { plat::Guard([this] { Timer1Timer(); }); });
    Timer1->start();
    TimeOutNotif = new QTimer(this);
    TimeOutNotif->setInterval(2000);
    connect(TimeOutNotif, &QTimer::timeout, this, [this] { plat::Guard([this] { TimeOutNotifTimer(); }); });
    TimeOutNotif->start();
    ShowTimer = new QTimer(this);
    ShowTimer->setInterval(5000);
    connect(ShowTimer, &QTimer::timeout, this, [this] { plat::Guard([this] { ShowTimerTimer(); }); });

    CreateListMenus();
}

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins (none while a slideshow covers the window).
void TForm1::LayOutWindow()
{
    const int bottomShift = height() - kDesignHeight;
    const int rightShift = width() - kDesignWidth;
    for (const ButtonPlace &place : kButtons) {
        const int left = place.anchor == Anchor::BottomRight ? place.left + rightShift : place.left;
        (this->*place.field)->setGeometry(left, place.top + bottomShift, place.width, place.height);
    }
    if (holdMargins_)
        hold->setGeometry(20, 20, width() - 40, height() - 120);
    else
        hold->setGeometry(rect());
}

// The strip keeps its distance to the right edge of the picture area. It is 257
// wide, wider only when this desktop's font needs more room for a notice's text.
void TForm1::PlaceNotificationStrip()
{
    constexpr int kStripWidth = 257, kTextMargin = 12;
    const int textWidth = std::max(ai_1->sizeHint().width(), ai_2->sizeHint().width());
    const int width = std::max(kStripWidth, textWidth + 2 * kTextMargin);
    Notif->resize(width, Notif->height());
    for (QLabel *label : {ai_1, ai_2})
        label->resize(width - 2 * kTextMargin, label->height());
    const int rightMargin = kInnerDesignWidth - (305 + kStripWidth);
    Notif->move(iholdaa->width() - rightMargin - width, 46);
}

void TForm1::LayOutPictureArea()
{
    const QRect area = iholdaa->rect();
    imgd->setGeometry(area);
    MultiViewList->setGeometry(area);
    // The banner and the strip are measured when they show (their texts' fonts
    // are not needed before), and follow the area while they are shown.
    if (!ShowPause->isHidden())
        PlacePauseBanner();
    if (!Notif->isHidden())
        PlaceNotificationStrip();
}

// The pause banner spans the top of the picture area, as tall as its text needs.
void TForm1::PlacePauseBanner()
{
    ShowPause->setGeometry(0, 0, iholdaa->width(), std::min(30, ShowPause->sizeHint().height() + 6));
}

// The window is at least 750 x 400 outside. Its frame is known only once the
// window manager has framed it, which shows as a move or a resize.
void TForm1::KeepMinimumOuterSize()
{
    setMinimumSize(QSize(750, 400) - (frameGeometry().size() - size()));
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    KeepMinimumOuterSize();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    KeepMinimumOuterSize();
    LayOutWindow();
}
