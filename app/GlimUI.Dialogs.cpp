// The dialogs the main window shows.
#include "app/GlimUI.h"
#include "controls/dialogs/Lumo.Dialogs.h"

// The question after five failed page fetches in a row. During a slideshow the
// show is stopped first and only OK is offered.
int TForm1::AskAfterFailedFetches()
{
    if (slideshow) {
        SwitchSlideshow(true);
        return lumo::MessageDialog(
            QStringLiteral("A issue occured"),
            QStringLiteral("We can not connect to the lightshot servers. The slideshow has been stopped."),
            lumo::ctInformation, {plat::mbOK}, plat::clWindow, true, -1, false);
    }
    return lumo::MessageDialog(
        QStringLiteral("A issue occured"),
        QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
        lumo::ctInformation, {plat::mbOK, plat::mbRetry}, plat::clWindow, true, -1, false);
}
