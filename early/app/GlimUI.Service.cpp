// The earlier window's question after failed page fetches.
#include "early/app/GlimUI.h"
#include "early/controls/dialogs/Lumo.MsDialog.h"
#include "platform/ModalResult.h"

namespace early {

int TForm1::AskAfterFailedFetches()
{
    return CMsDialog(QStringLiteral("A issue occured"),
                     QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
                     ctInformation, {plat::mbOK, plat::mbRetry}, cbprCustom, plat::clWindow, true, 0xFFA028, false);
}

} // namespace early
