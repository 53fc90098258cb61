// The guard that refuses saving, opening, copying and the star while the
// six-picture grid is shown.
#include "app/GlimUI.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "platform/Exceptions.h"

void TForm1::CheckMultiView()
{
    if (MultiViewList->isHidden())
        return;
    lumo::MessageDialog(QStringLiteral("Click the wanted image"),
                        QStringLiteral("Please select one of the images by clicking on it!"), lumo::ctInformation,
                        {plat::mbOK}, plat::clWindow, true, -1, false);
    plat::Abort();
}
