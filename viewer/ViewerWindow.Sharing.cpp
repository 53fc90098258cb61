// Saving, opening and copying the picture on show, and the notification strip.
#include "platform/Paths.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

plat::TTask TViewerWindow::BtSaveClick()
{
    CheckMultiView();
    QString address;
    co_await GetImageDat(currentid, 1, address);
    const std::optional<QString> extension = SavedPictureSuffix(address);
    // A code read from a list file may hold anything; it names a file only when it
    // cannot leave the Downloads folder. An empty address downloads nothing.
    const bool nameable = !currentid.contains(u'/') && extension.has_value() && !address.isEmpty();
    const QString target = plat::DownloadsFolder() + QStringLiteral("/img-") + currentid + extension.value_or(QString());
    bool saved = false;
    if (nameable)
        co_await DownloadPicture(address, target, saved);
    if (saved)
        TextOutputCanv(QStringLiteral("Saved!"), QStringLiteral("The file was saved to your downloads folder!"));
    else
        TextOutputCanv(QStringLiteral("A problem occured!"),
                       QStringLiteral("The file could not be saved to your downloads folder!"));
}

plat::TTask TViewerWindow::BtWebClick()
{
    CheckMultiView();
    QString address;
    co_await GetImageDat(currentid, 1, address);
    // Only web addresses are handed on (an empty one after a failed fetch is not);
    // anything else is ignored like a failing shell.
    if (plat::THttpClient::IsWebAddress(address))
        environment_.OpenUrl(QUrl(address));
}

void TViewerWindow::BtCopyClick()
{
    CheckMultiView();
    CopyPageLink(currentid);
}

void TViewerWindow::TextOutputCanv(const QString &title, const QString &messag)
{
    ai_1->setText(title);
    ai_2->setText(messag);
    PlaceNotificationStrip();
    Notif->show();
    if (!TimeOutNotif->isActive()) // a running period is not restarted
        TimeOutNotif->start();
}

// Hides the notification strip; the first tick after start only stops the timer.
void TViewerWindow::TimeOutNotifTimer()
{
    Notif->hide();
    TimeOutNotif->stop();
}

} // namespace glim
