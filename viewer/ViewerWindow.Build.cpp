// Construction and layout of the controls both windows have. Places are left,
// top, width, height at the design client size of 862 x 438.
#include <QHBoxLayout>
#include <QMoveEvent>
#include <QResizeEvent>

#include "platform/Fonts.h"
#include "viewer/Symbols.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowButtons.h"

namespace glim {

namespace {

constexpr int kPanelWidth = 220;
constexpr QRect kCloseButton(185, 16, 24, 24);
// The notification strip: its least width, its labels' margins, its top.
constexpr int kStripWidth = 257, kStripTextMargin = 12, kStripTop = 46;

void SetLabelFont(QLabel *label, const QString &name, int height, bool bold = false)
{
    label->setFont(plat::TFont::Named(name, height, bold).ToQFont());
}

TListBox *CreateList(QWidget *panel, const TListLook &look)
{
    auto *list = new TListBox(panel);
    list->setFont(plat::TFont::Named(QString::fromLatin1(look.Font), -16).ToQFont());
    list->SetItemHeight(look.ItemHeight);
    return list;
}

} // namespace

void TViewerWindow::SetUpWindow()
{
    setWindowTitle(QStringLiteral("Glimmora From ") + QUrl(settings_.ServiceUrl).host());
    resize(kDesignClientSize);
    KeepMinimumOuterSize();
    setFont(plat::TFont::Named(QString::fromLatin1(edition_.WindowFont), -11).ToQFont());
    // The window's colour, which buttons on it blend their outer corners into.
    setProperty("Color", plat::clBtnFace);
}

lumo::TButtonBase *TViewerWindow::MakeButton(QWidget *parent, const QString &caption)
{
    lumo::TButtonBase *button = NewButton(parent);
    button->SetText(caption);
    SetCaptionFace(*button, QStringLiteral("Segoe UI Semibold"), -16);
    return button;
}

void TViewerWindow::CreatePictureArea()
{
    hold = new QFrame(this);
    hold->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The picture area paints its own background: during a slideshow it lies over
    // the buttons, which must not show through.
    hold->setAutoFillBackground(true);
    iholdaa = new TResizeHost(hold);
    // The side panels stand side by side at the right edge and narrow iholdaa.
    auto *row = new QHBoxLayout(hold);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    row->addWidget(iholdaa, 1);
    Hist = CreateSidePanel(Label1, QStringLiteral("History"), Label2, QStringLiteral("Here are your recent images"));
    itemhistory = CreateList(Hist, edition_.HistoryList);
    Favs = CreateSidePanel(Label3, QStringLiteral("Favorites"), Label4, QStringLiteral("Your favorite pictures"));
    favlist = CreateList(Favs, {.Font = "Tahoma", .ItemHeight = 19});

    imgd = new TPictureView(iholdaa);
    imgd->SetImageCollection(&ImgColect);
    imgd->SetImageIndex(1);
    CreateInfoPanel();
    CreateNotificationStrip();
    static_cast<TResizeHost *>(iholdaa)->OnResize = [this](TResizeHost *) { LayOutPictureArea(); };
}

// The panel is made hidden, 220 wide; a list box in it fills it below 75 pixels
// with 10-pixel margins.
QFrame *TViewerWindow::CreateSidePanel(QLabel *&title, const QString &titleText, QLabel *&subtitle,
                                       const QString &subtitleText)
{
    auto *panel = new TResizeHost(hold);
    panel->setFixedWidth(kPanelWidth);
    panel->setAutoFillBackground(true);
    panel->hide();
    title = new QLabel(titleText, panel);
    SetLabelFont(title, QStringLiteral("Segoe UI"), -24);
    title->setGeometry(16, 8, 165, 34);
    subtitle = new QLabel(subtitleText, panel);
    SetLabelFont(subtitle, QStringLiteral("Segoe UI"), -11);
    subtitle->setGeometry(16, 44, 190, 18);
    panel->OnResize = [](TResizeHost *host) {
        for (QObject *child : host->children())
            if (auto *list = qobject_cast<QListWidget *>(child))
                list->setGeometry(10, 75, host->width() - 20, host->height() - 85);
    };
    static_cast<QBoxLayout *>(hold->layout())->insertWidget(1, panel);
    return panel;
}

void DockCloseButton(QWidget *panel, QWidget *closeButton)
{
    closeButton->setGeometry(kCloseButton);
    auto *host = dynamic_cast<TResizeHost *>(panel);
    if (host == nullptr) // not a side panel: the button keeps its place
        return;
    host->OnResize = [placeLists = host->OnResize, closeButton](TResizeHost *resized) {
        closeButton->move(resized->width() - (kPanelWidth - kCloseButton.left()), kCloseButton.top());
        if (placeLists)
            placeLists(resized);
    };
}

void TViewerWindow::CreateInfoPanel()
{
    InfoPn = new QFrame(iholdaa);
    InfoPn->setFixedSize(263, 59);
    InfoPn->setAutoFillBackground(true);
    const auto symbol = [this](QImage (*draw)(int side)) {
        auto *label = new TSymbolLabel(InfoPn, draw);
        label->setGeometry(121, 3, 31, 32);
        return label;
    };
    Inf = symbol(InfoSymbol);
    err = symbol(ErrorSymbol);
    err->hide();
    exx = symbol(NotAvailableSymbol);
    exx->hide();
    Stat = new TActivityIndicator(InfoPn);
    Stat->setGeometry(121, 3, 31, 32);
    Stat->SetAnimate(true);
    TipIn = new QLabel(QStringLiteral("Press \"generate\" to find a new image"), InfoPn);
    TipIn->setGeometry(0, 41, 265, 15);
    TipIn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetLabelFont(TipIn, QStringLiteral("Segoe UI"), -11);
}

void TViewerWindow::CreateNotificationStrip()
{
    Notif = new QFrame(iholdaa);
    Notif->setFrameStyle(QFrame::Box | QFrame::Plain);
    Notif->setAutoFillBackground(true);
    Notif->resize(kStripWidth, 54);
    Notif->hide();
    ai_1 = new QLabel(QStringLiteral("Hey!"), Notif);
    SetLabelFont(ai_1, QStringLiteral("Segoe UI"), -11, true);
    ai_1->setGeometry(kStripTextMargin, 8, kStripWidth - 2 * kStripTextMargin, 16);
    ai_2 = new QLabel(QStringLiteral("Text goes here"), Notif);
    SetLabelFont(ai_2, QStringLiteral("Segoe UI"), -11);
    ai_2->setGeometry(kStripTextMargin, 28, kStripWidth - 2 * kStripTextMargin, 16);
}

void TViewerWindow::CreateTimersAndMenus()
{
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { Handle([this] { Timer1Timer(); }); });
    Timer1->start();
    TimeOutNotif = new QTimer(this);
    TimeOutNotif->setInterval(2000);
    connect(TimeOutNotif, &QTimer::timeout, this, [this] { Handle([this] { TimeOutNotifTimer(); }); });
    TimeOutNotif->start();
    CreateListMenus();
    ConnectListHandlers();
}

void TViewerWindow::LayOutPictureArea()
{
    imgd->setGeometry(iholdaa->rect());
    // The strip is measured when it shows (its texts' fonts are not needed
    // before), and follows the area while it is shown.
    if (!Notif->isHidden())
        PlaceNotificationStrip();
}

// The inner panel's width at the design size: the picture area's design width less
// its frame and the margins around the inner panel.
int TViewerWindow::InnerDesignWidth() const
{
    const int frame = hold->width() - hold->contentsRect().width();
    const QMargins margins = hold->layout()->contentsMargins();
    return kDesignClientSize.width() - 40 - frame - margins.left() - margins.right();
}

// The strip keeps its design width unless a text needs more; then it widens
// leftwards, keeping its right edge, so no notice is cut (at its design width of
// 257 the save-failure notice would be). Both windows do this.
void TViewerWindow::PlaceNotificationStrip()
{
    const int textWidth = std::max(ai_1->sizeHint().width(), ai_2->sizeHint().width());
    const int width = std::max(kStripWidth, textWidth + 2 * kStripTextMargin);
    Notif->resize(width, Notif->height());
    for (QLabel *label : {ai_1, ai_2})
        label->resize(width - 2 * kStripTextMargin, label->height());
    const int rightMargin = InnerDesignWidth() - (edition_.NotifDesignLeft + kStripWidth);
    Notif->move(iholdaa->width() - rightMargin - width, kStripTop);
}

// The window is at least 750 x 400 outside. Its frame is known only once the
// window manager has framed it, which shows as a move or a resize.
void TViewerWindow::KeepMinimumOuterSize()
{
    setMinimumSize(QSize(750, 400) - (frameGeometry().size() - size()));
}

void TViewerWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    KeepMinimumOuterSize();
}

void TViewerWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    KeepMinimumOuterSize();
    LayOutWindow();
}

} // namespace glim
