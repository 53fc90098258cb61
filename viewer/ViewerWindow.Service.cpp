// The page fetch: random codes and the retry loop. How many fetches fail before
// the user is asked, and what the answers do, is the edition's (TEdition).
#include <algorithm>

#include "platform/BlockingCall.h"
#include "platform/ModalResult.h"
#include "viewer/ImageService.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

QString TViewerWindow::RandomID()
{
    QString code;
    do
        code = environment_.DrawCode();
    while (SkipsSeenCodes() && IndexOfText(itemhistory, code) != -1);
    return code;
}

// Each attempt draws a new code when premadeID is "NONE". Attempt counts the
// fetches of the running series from 1. When the user declines the retry and the
// edition lets the action go on, Result stays as it came in.
void TViewerWindow::GetImageDat(const QString &premadeID, int Attempt, QString &Result)
{
    int fetchesLeft = std::max(1, edition_.FetchAttempts - Attempt + 1);
    for (;;) {
        const QString code = premadeID == kNoCode ? RandomID() : premadeID;
        currentid = code;
        // The client is held here because the close releases FHTTP.
        const std::shared_ptr<plat::THttpClient> http = FHTTP;
        if (!http)
            plat::Abort(); // the window has closed
        QString page;
        if (FetchPage(http, ServiceBase() + code, page)) {
            Parse(page, kPictureStartMarker, kPictureEndMarker, Result);
            return;
        }
        if (--fetchesLeft > 0)
            continue;
        fetchesLeft = FetchesAfterFailedSeries();
        if (fetchesLeft == 0)
            return;
    }
}

int TViewerWindow::FetchesAfterFailedSeries()
{
    if (AskAfterFailedFetches() == plat::mrRetry)
        return edition_.RetryStartsNewSeries ? edition_.FetchAttempts : 1;
    if (edition_.DeclineEndsAction || !FHTTP)
        plat::Abort(); // or the window closed while the question was open
    return 0;
}

// The window repaints while the page comes; a close cancels the fetch.
bool TViewerWindow::FetchPage(const std::shared_ptr<plat::THttpClient> &http, const QString &address, QString &page)
{
    try {
        plat::WaitForBlockingCall(this, [&](const std::atomic<bool> &cancel) { page = http->Get(address, &cancel); });
        return true;
    } catch (const plat::EHttpError &) {
        return false;
    }
}

} // namespace glim
