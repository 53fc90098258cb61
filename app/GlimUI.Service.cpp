// The image service client of the main window: random codes and the page fetch.
#include "app/GlimUI.h"
#include "viewer/ImageService.h"
#include "viewer/WindowHelpers.h"
#include "platform/BlockingCall.h"
#include "platform/ModalResult.h"

namespace {

constexpr int kAttemptsPerSeries = 5;

} // namespace

QString TForm1::RandomID()
{
    QString code;
    do
        code = DrawCode ? DrawCode() : glim::DrawRandomCode();
    while (SkipSeen->isChecked() && glim::IndexOfText(itemhistory, code) != -1);
    return code;
}

void TForm1::GetImageDat(const QString &premadeID, int Attempt, QString &Result)
{
    // A queued action that comes while another fetch holds the window (a Generate
    // after a failed load) gives way: the action under way keeps its code and ends first.
    if (plat::WaitingForBlockingCall())
        plat::Abort();
    const QString code = premadeID == glim::kNoCode ? RandomID() : premadeID;
    currentid = code;
    if (!FHTTP)
        plat::Abort(); // the window has closed
    const QString address = ServiceBase() + code;
    QString page;
    try {
        // The window repaints while the page comes; a close cancels the fetch. The
        // client is held here because the close releases FHTTP.
        const std::shared_ptr<plat::THttpClient> http = FHTTP;
        plat::WaitForBlockingCall(this, [&](const std::atomic<bool> &cancel) { page = http->Get(address, &cancel); });
    } catch (const plat::EHttpError &) {
        if (Attempt < kAttemptsPerSeries) {
            GetImageDat(premadeID, Attempt + 1, Result);
            return;
        }
        if (AskAfterFailedFetches() == plat::mrRetry) {
            GetImageDat(premadeID, 1, Result);
            return;
        }
        plat::Abort();
    }
    glim::Parse(page, glim::kPictureStartMarker, glim::kPictureEndMarker, Result);
}
