#include "early/about/About_u.h"

#include <QPixmap>

#include "early/lib/Lumo.SystemUtilities.h"
#include "platform/Exceptions.h"
#include "platform/Fonts.h"
#include "platform/StyleManager.h"

// The logo lives in a resource of this static library; the linker drops resources
// nobody refers to, so the window registers them itself.
static void InitEarlyAboutResources() { Q_INIT_RESOURCE(early_about); }

namespace early {

namespace {

plat::TFont TahomaOfHeight(int pixels) { return plat::TFont::Named(QStringLiteral("Tahoma"), -pixels); }

} // namespace

TAboutF::TAboutF(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    InitEarlyAboutResources();
    setObjectName(QStringLiteral("AboutF"));
    setWindowTitle(QStringLiteral("About Glimmora"));
    setFixedSize(537, 252);
    setFont(TahomaOfHeight(11).ToQFont());
    setAutoFillBackground(true);
    FollowStyle();
    connect(&plat::TStyleManager::Instance(), &plat::TStyleManager::StyleChanged, this, [this] {
        plat::Guard([this] { FollowStyle(); });
    });
    // Closing the About window hides it; it never ends the program.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);

    CreateLogo();
    Label1 = AddLabel(QStringLiteral("Glimmora"), 112, 32, 24);
    Label2 = AddLabel(QStringLiteral("Version 1.1"), 112, 67, 16);
    Label3 = AddLabel(QStringLiteral("Copyright (c) 2024 Lumora Software"), 24, 123, 13);
    Label4 = AddLabel(QStringLiteral("Disclaimer: The image database pulled from this program is very old and any "
                                     "private information found is long outdated."),
                      24, 153, 11);
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label4->setGeometry(24, 153, 313, 56);
    CreateCloseButton();
}

// The window colour is the active style's button face.
void TAboutF::FollowStyle()
{
    QPalette palette = this->palette();
    const plat::TColor face = plat::TStyleManager::StyleColor(plat::clBtnFace);
    palette.setColor(QPalette::Window, plat::ToQColor(face));
    setPalette(palette);
}

QLabel *TAboutF::AddLabel(const QString &text, int left, int top, int fontHeight)
{
    auto *label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(TahomaOfHeight(fontHeight).ToQFont());
    label->move(left, top);
    label->adjustSize();
    return label;
}

void TAboutF::CreateLogo()
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, 24, 73, 73);
    Image1->setAlignment(Qt::AlignCenter);
    const QPixmap logo(QStringLiteral(":/early_about/logo.png"));
    Image1->setPixmap(logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Only the settings the earlier button has, in the order the window stores them.
void TAboutF::CreateCloseButton()
{
    BtExit = new CButton(this);
    BtExit->setObjectName(QStringLiteral("BtExit"));
    BtExit->setGeometry(420, 204, 101, 40);
    BtExit->SetModalResult(plat::mrNone);
    BtExit->SetBmpTransparentColor(plat::clWhite);
    BtExit->SetButtonIcon(cicNo);
    BtExit->SetBmpCustomTrColor(false);
    BtExit->SetControlStyle(0);
    plat::TFont font;
    font.Name = QStringLiteral("Segoe UI Semibold");
    font.Height = -16;
    font.Color = 0xD7821A;
    BtExit->SetFont(font);
    BtExit->SetText(QStringLiteral("Close"));
    BtExit->SetRoundTransparent(false);
    BtExit->SetRoundAmount(10);
    BtExit->SetState(mbsLeave);
    BtExit->SetFlatButton(false);
    const auto &colors = BtExit->Colors();
    colors->SetEnter(0x2828FF);
    colors->SetLeave(plat::clRed);
    colors->SetDown(0x0000D7);
    colors->SetBLine(0x0000D7);
    const auto &preset = BtExit->Preset();
    preset->SetColor(plat::clRed);
    preset->SetKind(cbprCustom);
    preset->SetPenColorAuto(true);
    preset->SetApplyOnce(true);
    preset->SetIgnoreGlobalSync(false);
    BtExit->UnderLine()->SetEnable(true);
    BtExit->UnderLine()->SetUnderLineRound(false);
    BtExit->UnderLine()->SetUnderLineThicknes(6);
    const auto &textColors = BtExit->TextColors();
    textColors->SetEnter(plat::clWhite);
    textColors->SetLeave(plat::clWhite);
    textColors->SetDown(0xFAFAFA);
    textColors->SetBLine(plat::clBlack);
    const auto &pen = BtExit->Pen();
    pen->SetColor(plat::clBtnFace);
    pen->SetWidth(0);
    pen->SetEnableAlternativeColors(false);
    pen->SetFormSyncedColor(true);
    pen->SetAltHoverColor(plat::clBlack);
    pen->SetAltPressColor(plat::clBlack);
    pen->SetGlobalPresetExcept(false);
    const auto &animations = BtExit->Animations();
    animations->SetPressAnimation(false);
    animations->SetPADelay(2);
    animations->SetPAShrinkAmount(3);
    animations->SetPAAnimateEngine(cbneAtDraw);
    animations->SetFadeAnimation(true);
    animations->SetFASpeed(10);
    BtExit->SetTabStop(true);
    BtExit->OnClick = [this](CButton *) { BtExitClick(); };
}

void TAboutF::BtExitClick() { close(); }

void TAboutF::ShowOver(QWidget *mainWindow)
{
    // The frame's size is known once the window exists; centre again after showing in
    // case the first show gave it its frame.
    winId();
    CSystem::CenterFormInForm(this, mainWindow, true);
    CSystem::CenterFormInForm(this, mainWindow, false);
    raise();
    activateWindow();
}

} // namespace early
