// The page fetch: random codes and the retry loop. How many fetches fail before
// the user is asked, and what the answers do, is the edition's (TEdition).
#include <algorithm>

#include "platform/ModalResult.h"
#include "viewer/ImageService.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

using TEnd = plat::THttpClient::TEnd;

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
plat::TTask TViewerWindow::GetImageDat(QString premadeID, int Attempt, QString &Result)
{
    int fetchesLeft = std::max(1, edition_.FetchAttempts - Attempt + 1);
    for (;;) {
        const QString code = premadeID == kNoCode ? RandomID() : premadeID;
        currentid = code;
        // The client is held here because the close releases FHTTP.
        const std::shared_ptr<plat::THttpClient> http = FHTTP;
        if (!http)
            plat::Abort(); // the window has closed
        std::optional<QString> page;
        co_await FetchPage(http, ServiceBase() + code, page);
        if (page) {
            Parse(*page, kPictureStartMarker, kPictureEndMarker, Result);
            co_return;
        }
        if (--fetchesLeft > 0)
            continue;
        fetchesLeft = FetchesAfterFailedSeries();
        if (fetchesLeft == 0)
            co_return;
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

// The window stays idle for the event loop while the page comes; a close cancels
// the fetch.
plat::TTask TViewerWindow::FetchPage(std::shared_ptr<plat::THttpClient> http, QString address,
                                     std::optional<QString> &page)
{
    auto fetch = busy_->Await<TEnd>(
        [http, address, cancel = busy_->CancelFlag()](const plat::TDelivery<TEnd> &deliver) {
            http->StartGet(address, cancel, [deliver](TEnd ended) { deliver(std::move(ended)); });
        });
    const TEnd end = co_await fetch;
    if (end.Setup)
        std::rethrow_exception(end.Setup);
    if (end.Ok)
        page = end.Page;
}

plat::TTask TViewerWindow::DownloadPicture(QString address, QString target, bool &saved)
{
    saved = false;
    const std::shared_ptr<plat::THttpClient> http = FHTTP;
    if (!http)
        co_return;
    auto download = busy_->Await<TEnd>(
        [http, address, target, cancel = busy_->CancelFlag()](const plat::TDelivery<TEnd> &deliver) {
            http->StartDownload(address, target, cancel, [deliver](TEnd ended) { deliver(std::move(ended)); },
                                int64_t(kDecodeLimitMB) << 20);
        });
    const TEnd end = co_await download;
    saved = end.Ok;
}

} // namespace glim
