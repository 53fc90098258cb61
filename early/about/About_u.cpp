#include "early/about/About_u.h"

#include "controls/common/Lumo.AboutCloseButton.h"
#include "early/lib/Lumo.SystemUtilities.h"

// The logo lives in a resource of this static library; the linker drops resources
// nobody refers to, so the window registers them itself.
static QString EarlyAboutLogo()
{
    Q_INIT_RESOURCE(early_about);
    return QStringLiteral(":/early_about/logo.png");
}

namespace early {

// Only the settings the earlier button has.
TAboutF::TAboutF(QWidget *parent) : TAboutWindow(parent, EarlyAboutLogo())
{
    BtExit = new CButton(this);
    lumo::StoreAboutCloseButton(*BtExit, cicNo, 0x2828FF, 0x0000D7);
    BtExit->OnClick = [this](lumo::TButtonBase *) { BtExitClick(); };
}

void TAboutF::ShowOver(QWidget *mainWindow) { ShowCentred(mainWindow, CSystem::CenterFormInForm); }

} // namespace early
