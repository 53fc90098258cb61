// Construction and layout of the earlier window's controls. Places are left, top,
// width, height at the design client size of 862 x 438.
#include <QHBoxLayout>

#include "early/app/GlimUI.h"
#include "platform/Exceptions.h"
#include "viewer/Symbols.h"

namespace early {

namespace {

constexpr int kDesignWidth = 862;
constexpr int kDesignHeight = 438;
constexpr int kPanelWidth = 220;
constexpr int kNotifLeft = 525; // at the design size, in the picture area's inner panel
constexpr int kNotifWidth = 257;

enum class Anchor { BottomLeft, BottomRight };

struct ButtonPlace {
    CButton *TForm1::*field;
    const char *name;
    int left, top, width, height;
    Anchor anchor;
    const char16_t *text;
    const char *hint;
    bool enabled;
    bool abovePictureArea; // created after the picture area, so it lies above it
};

// The two button rows, in creation (and stacking) order within each group.
const ButtonPlace kButtons[] = {
    {&TForm1::BtGen, "BtGen", 20, 390, 205, 40, Anchor::BottomLeft, u"Generate new image", "", true, false},
    {&TForm1::BtClear, "BtClear", 231, 390, 122, 40, Anchor::BottomLeft, u"Clear Image", "", true, false},
    {&TForm1::BtSave, "BtSave", 347, 390, 90, 40, Anchor::BottomLeft, u"Save", "", true, false},
    {&TForm1::BtExit, "BtExit", 741, 390, 101, 40, Anchor::BottomRight, u"Exit", "", true, false},
    {&TForm1::BtHistory, "BtHistory", 19, 341, 106, 40, Anchor::BottomLeft, u"History", "", true, false},
    {&TForm1::BtFavorites, "BtFavorites", 131, 341, 117, 40, Anchor::BottomLeft, u"Favorites", "", true, false},
    {&TForm1::FavBT, "FavBT", 243, 341, 48, 40, Anchor::BottomLeft, u"\U0001F31F", "Add to favorites", true, false},
    {&TForm1::BtTheme, "BtTheme", 300, 341, 48, 40, Anchor::BottomLeft, u"\u263D\uFE0E", "Toggle dark theme", true,
     false},
    {&TForm1::Back, "Back", 357, 341, 42, 40, Anchor::BottomLeft, u"", "Previous", false, false},
    {&TForm1::Next, "Next", 395, 341, 42, 40, Anchor::BottomLeft, u"", "Next", true, false},
    {&TForm1::BtWeb, "BtWeb", 443, 341, 42, 40, Anchor::BottomLeft, u"\U0001F310", "Open image in browser", false,
     true},
    {&TForm1::BtCopy, "BtCopy", 491, 341, 42, 40, Anchor::BottomLeft, u"\U0001F5D0", "Copy Url", false, true},
    {&TForm1::BtReload, "BtReload", 443, 390, 90, 40, Anchor::BottomLeft, u"Reload", "Reload Image", false, true},
    {&TForm1::BtAbout, "BtAbout", 741, 344, 101, 40, Anchor::BottomRight, u"About", "", true, true},
};

const plat::TFont &CaptionFont()
{
    static const plat::TFont font = plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -16);
    return font;
}

void SetLabelFont(QLabel *label, const QString &name, int height, bool bold = false)
{
    label->setFont(plat::TFont::Named(name, height, bold).ToQFont());
}

CButton *MakeButton(QWidget *parent, const QString &text)
{
    auto *button = new CButton(parent);
    button->SetText(text);
    button->SetFont(CaptionFont());
    return button;
}

// Tab goes through the window as it reads: the side panels of the picture area
// from left to right (each its "X" first, then its list), then the upper button
// row and the lower one, each from left to right. Creation order would put the
// buttons laid over the picture area last. Generate keeps the focus the window
// starts with.
void FollowLayoutInTabOrder(TForm1 &w)
{
    QWidget *const order[] = {
        w.ClosFav, w.favlist, w.CloseHist, w.itemhistory,
        w.BtHistory, w.BtFavorites, w.FavBT, w.BtTheme, w.Back, w.Next, w.BtWeb, w.BtCopy, w.BtAbout,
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
    setFont(plat::TFont::Named(QStringLiteral("Tahoma"), -11).ToQFont());
    // The window's colour, which buttons on it blend their outer corners into.
    setProperty("Color", plat::clBtnFace);
    CreateButtons();
    CreatePicturePanel();
    CreateOverlayButtons();
    CreateTimersAndMenus();
    ConnectListHandlers();
    ApplyButtonDesign();
    LayOutWindow();
    FollowLayoutInTabOrder(*this);
}

void TForm1::CreateButtons()
{
    for (const ButtonPlace &place : kButtons) {
        if (place.abovePictureArea)
            continue;
        CButton *button = MakeButton(this, QString::fromUtf16(place.text));
        button->setObjectName(QString::fromLatin1(place.name));
        button->setToolTip(QString::fromUtf8(place.hint));
        button->SetEnabled(place.enabled);
        this->*place.field = button;
    }
    for (CButton *star : {FavBT, BtTheme})
        star->SetFont(plat::TFont::Named(QStringLiteral("Segoe UI Semibold"), -21, star == BtTheme));
    BtGen->OnClick = [this](CButton *) { GenerateNew(); };
    BtClear->OnClick = [this](CButton *) { BtClearClick(); };
    BtExit->OnClick = [this](CButton *) { BtExitClick(); };
    BtHistory->OnClick = [this](CButton *) { BtHistoryClick(); };
    BtFavorites->OnClick = [this](CButton *) { BtFavoritesClick(); };
    BtTheme->OnClick = [this](CButton *) { BtThemeClick(); };
    BtSave->OnClick = [this](CButton *) { BtSaveClick(); };
    FavBT->OnClick = [this](CButton *) { FavBTClick(); };
    Back->OnClick = [this](CButton *) { BackClick(); };
    Next->OnClick = [this](CButton *) { NextClick(); };
}

// Web, Copy, Reload and About come after the picture area, so they lie above it.
void TForm1::CreateOverlayButtons()
{
    for (const ButtonPlace &place : kButtons) {
        if (!place.abovePictureArea)
            continue;
        CButton *button = MakeButton(this, QString::fromUtf16(place.text));
        button->setObjectName(QString::fromLatin1(place.name));
        button->setToolTip(QString::fromUtf8(place.hint));
        button->SetEnabled(place.enabled);
        this->*place.field = button;
    }
    BtReload->OnClick = [this](CButton *) { BtReloadClick(); };
    BtAbout->OnClick = [this](CButton *) { BtAboutClick(); };
    BtWeb->OnClick = [this](CButton *) { BtWebClick(); };
    BtCopy->OnClick = [this](CButton *) { BtCopyClick(); };
}

// A side panel with its title, subtitle and "X" button; a list box in it fills the
// panel below 75 pixels with 10-pixel margins.
QFrame *TForm1::CreateSidePanel(QLabel *&title, const QString &titleText, QLabel *&subtitle,
                                const QString &subtitleText, CButton *&closeButton)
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
    closeButton = MakeButton(panel, QStringLiteral("X"));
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
    hold->setAutoFillBackground(true);
    iholdaa = new glim::TResizeHost(hold);
    Hist = CreateSidePanel(Label1, QStringLiteral("History"), Label2, QStringLiteral("Here are your recent images"),
                           CloseHist);
    Favs = CreateSidePanel(Label3, QStringLiteral("Favorites"), Label4, QStringLiteral("Your favorite pictures"), ClosFav);
    // Both lists: "Tahoma", -16, entries 19 pixels high.
    for (auto [panel, list] : {std::pair{Hist, &itemhistory}, std::pair{Favs, &favlist}}) {
        *list = new glim::TListBox(panel);
        (*list)->setFont(plat::TFont::Named(QStringLiteral("Tahoma"), -16).ToQFont());
        (*list)->SetItemHeight(19);
    }
    CloseHist->setObjectName(QStringLiteral("CloseHist"));
    ClosFav->setObjectName(QStringLiteral("ClosFav"));
    CloseHist->OnClick = [this](CButton *) { CloseHistClick(); };
    ClosFav->OnClick = [this](CButton *) { ClosFavClick(); };

    // Side by side at the right edge, the first made the rightmost; they narrow iholdaa.
    auto *row = new QHBoxLayout(hold);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(iholdaa, 1);
    row->addWidget(Favs);
    row->addWidget(Hist);

    imgd = new glim::TPictureView(iholdaa);
    imgd->SetImageCollection(&ImgColect);
    imgd->SetImageIndex(1);
    CreateInfoPanel();
    CreateNotificationStrip();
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
    Notif->resize(kNotifWidth, 54);
    Notif->hide();
    ai_1 = new QLabel(QStringLiteral("Hey!"), Notif);
    SetLabelFont(ai_1, QStringLiteral("Segoe UI"), -11, true);
    ai_1->setGeometry(12, 8, 233, 16);
    ai_2 = new QLabel(QStringLiteral("Text goes here"), Notif);
    SetLabelFont(ai_2, QStringLiteral("Segoe UI"), -11);
    ai_2->setGeometry(12, 28, 233, 16);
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

    CreateListMenus();
}

// Keeps the buttons at their distance from the lower corners and the picture area
// at its margins.
void TForm1::LayOutWindow()
{
    const int bottomShift = height() - kDesignHeight;
    const int rightShift = width() - kDesignWidth;
    for (const ButtonPlace &place : kButtons) {
        const int left = place.anchor == Anchor::BottomRight ? place.left + rightShift : place.left;
        (this->*place.field)->setGeometry(left, place.top + bottomShift, place.width, place.height);
    }
    hold->setGeometry(20, 20, width() - 40, height() - 120);
}

// The inner panel's width at the design size: the picture area's design width less
// its frame and the margins around the inner panel.
int TForm1::InnerDesignWidth() const
{
    const int frame = hold->width() - hold->contentsRect().width();
    const QMargins margins = hold->layout()->contentsMargins();
    return kDesignWidth - 40 - frame - margins.left() - margins.right();
}

// The strip keeps its distance from the inner panel's right edge.
void TForm1::LayOutPictureArea()
{
    const QRect area = iholdaa->rect();
    imgd->setGeometry(area);
    Notif->move(area.width() - (InnerDesignWidth() - kNotifLeft), 46);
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

} // namespace early
