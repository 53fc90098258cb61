#include "app/about/About_u.h"

#include "controls/common/Lumo.AboutCloseButton.h"
#include "lib/Lumo.SysUtils.h"

// The logo lives in a resource of this static library; the linker drops resources
// nobody refers to, so the window registers them itself (outside any namespace,
// as Q_INIT_RESOURCE asks).
static QString AboutLogo()
{
    Q_INIT_RESOURCE(about);
    return QStringLiteral(":/about/logo.png");
}

namespace current {

TAboutF *AboutF = nullptr;

TAboutF::TAboutF(QWidget *parent) : TAboutWindow(parent, AboutLogo()) { CreateCloseButton(); }

void TAboutF::CreateCloseButton()
{
    using namespace lumo;
    BtExit = new CButton(this);
    // The settings only this revision has come first.
    BtExit->SetAllignment(plat::taCenter);
    BtExit->SetDefault(false);
    BtExit->SetCancel(false);
    BtExit->SetBSegoeMetro(false);
    BtExit->SetBSegoeIcon(QString(QChar(0xE734)));
    BtExit->SetBImageLayout(cpLeft);
    BtExit->SetShowCaption(true);
    BtExit->SetUseAccentColor(acNone);
    const auto &gradient = BtExit->GradientOptions();
    gradient->SetEnabled(false);
    gradient->SetEnter(plat::clFuchsia);
    gradient->SetLeave(plat::clRed);
    gradient->SetDown(plat::clMaroon);
    BtExit->FontAutoSize()->SetEnabled(false);
    BtExit->FontAutoSize()->SetMax(-1);
    BtExit->FontAutoSize()->SetMin(-1);
    BtExit->SetFlatComplete(false);
    StoreAboutCloseButton(*BtExit, cicNo, 0x3737FF, 0x0000C4);
    BtExit->OnClick = [this](lumo::TButtonBase *) { BtExitClick(); };
}

void TAboutF::ShowOver(QWidget *mainWindow) { ShowCentred(mainWindow, lumo::CenterFormInForm); }

} // namespace current
