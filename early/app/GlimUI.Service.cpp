// The image service client of the earlier window: random codes and the page fetch,
// tried twice before the user is asked.
#include "early/app/GlimUI.h"
#include "early/controls/dialogs/Lumo.MsDialog.h"
#include "platform/BlockingCall.h"
#include "platform/ModalResult.h"
#include "viewer/ImageService.h"

namespace early {

// Any code may come, one already in the history too.
QString TForm1::RandomID()
{
    return DrawCode ? DrawCode() : glim::DrawRandomCode();
}

// The first failure tries again at once (with "NONE", a new code); every further
// one asks with OK and Retry. OK (or closing the question) returns with Result as
// it came in, so the calling action goes on with that (empty) address.
void TForm1::GetImageDat(const QString &premadeID, bool first, QString &Result)
{
    // A queued action that comes while another fetch holds the window gives way:
    // the action under way keeps its code and ends first.
    if (plat::WaitingForBlockingCall())
        plat::Abort();
    for (bool firstAttempt = first;; firstAttempt = false) {
        const QString code = premadeID == glim::kNoCode ? RandomID() : premadeID;
        currentid = code;
        // The client is held here because the close releases FHTTP.
        const std::shared_ptr<plat::THttpClient> http = FHTTP;
        if (!http)
            plat::Abort(); // the window has closed
        const QString address = ServiceBase() + code;
        QString page;
        try {
            // The window repaints while the page comes; a close cancels the fetch.
            plat::WaitForBlockingCall(this, [&](const std::atomic<bool> &cancel) { page = http->Get(address, &cancel); });
        } catch (const plat::EHttpError &) {
            if (firstAttempt || AskAfterFailedFetch() == plat::mrRetry)
                continue;
            if (!FHTTP)
                plat::Abort(); // the window closed while the question was open
            return;
        }
        glim::Parse(page, glim::kPictureStartMarker, glim::kPictureEndMarker, Result);
        return;
    }
}

int TForm1::AskAfterFailedFetch()
{
    return CMsDialog(QStringLiteral("A issue occured"),
                     QStringLiteral("We can not connect to the lightshot servers. Mabye check your internet connection?"),
                     ctInformation, {plat::mbOK, plat::mbRetry}, cbprCustom, plat::clWindow, true, 0xFFA028, false);
}

} // namespace early
