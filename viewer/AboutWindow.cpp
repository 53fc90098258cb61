/*
 * Builds a fixed-size window of one picture and four text labels, placed by pixel coordinates
 * without a layout. The constructor sets its font and colour first, then creates the children, and
 * stays connected to the style manager so that a later style change recolours the background.
 * Closing leaves the object alive, so a derived class can call ShowCentred on it again.
 */
#include "viewer/AboutWindow.h"

#include <QPixmap>

#include "platform/Exceptions.h"
#include "platform/Fonts.h"
#include "platform/StyleManager.h"

namespace {

plat::TFont TahomaOfHeight(int pixels) { return plat::TFont::Named(QStringLiteral("Tahoma"), -pixels); }

} // namespace

TAboutWindow::TAboutWindow(QWidget *parent, const QString &logoPath)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutF"));
    setWindowTitle(QStringLiteral("About Glimmora"));
    setFixedSize(537, 252);
    setFont(TahomaOfHeight(11).ToQFont());
    setAutoFillBackground(true);
    FollowStyle();
    // Passing this as the context ends the connection with the window. Guard keeps an exception
    // from FollowStyle out of Qt's signal delivery.
    connect(&plat::TStyleManager::Instance(), &plat::TStyleManager::StyleChanged, this, [this] {
        plat::Guard([this] { FollowStyle(); });
    });
    // Closing the About window hides it; it never ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    CreateLogo(logoPath);
    Label1 = AddLabel(QStringLiteral("Glimmora"), 112, 32, 24);
    Label2 = AddLabel(QStringLiteral("Version 1.1"), 112, 67, 16);
    Label3 = AddLabel(QStringLiteral("Copyright (c) 2024 Lumora Software"), 24, 123, 13);
    Label4 = AddLabel(QStringLiteral("Disclaimer: The image database pulled from this program is very old and any "
                                     "private information found is long outdated."),
                      24, 153, 11);
    // AddLabel sized this label for unwrapped text; the 313 by 56 box set below replaces that size
    // and ends at x 337, y 209, inside the window.
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setGeometry(24, 153, 313, 56);
}

// The window colour is the active style's button face.
void TAboutWindow::FollowStyle()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, plat::ToQColor(plat::TStyleManager::StyleColor(plat::clBtnFace)));
    setPalette(palette);
}

QLabel *TAboutWindow::AddLabel(const QString &text, int left, int top, int fontHeight)
{
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TahomaOfHeight(fontHeight).ToQFont());
    label->move(left, top);
    // Needs the font set above, since the size is worked out from it.
    label->adjustSize();
    return label;
}

void TAboutWindow::CreateLogo(const QString &logoPath)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 24, 73, 73);
    Image1->setAlignment(Qt::AlignCenter);
    const QPixmap logo(logoPath);
    // The proportions are kept, so a 200 by 100 logo becomes 73 by 36, centred in the square; an
    // unreadable one leaves the label blank.
    Image1->setPixmap(logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TAboutWindow::ShowCentred(QWidget *mainWindow, CenterRoutine center)
{
    // The frame's size is known once the window exists; centre again after showing in
    // case the first show gave it its frame.
    winId();
    center(this, mainWindow, true);
    center(this, mainWindow, false);
    raise();
    activateWindow();
}
