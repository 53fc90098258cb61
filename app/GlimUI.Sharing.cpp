// Saving, opening and copying the picture on show, the notification strip, and
// the guard that refuses these actions while the six-picture grid is shown.
#include <QDesktopServices>
#include <QFileDialog>

#include "app/GlimUI.h"
#include "viewer/ImageLoader.h"
#include "viewer/WindowHelpers.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "platform/Paths.h"

void TForm1::InstallDesktopHooks()
{
    AskSaveFileName = [this](const QString &filter) {
        return QFileDialog::getSaveFileName(this, QString(), QString(), glim::DialogFilter(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    OpenUrl = [](const QUrl &address) { QDesktopServices::openUrl(address); };
}

void TForm1::CheckMultiView()
{
    if (MultiViewList->isHidden())
        return;
    lumo::MessageDialog(QStringLiteral("Click the wanted image"),
                        QStringLiteral("Please select one of the images by clicking on it!"), lumo::ctInformation,
                        {plat::mbOK}, plat::clWindow, true, -1, false);
    plat::Abort();
}

void TForm1::BtSaveClick()
{
    CheckMultiView();
    QString address;
    GetImageDat(currentid, 1, address);
    const std::optional<QString> extension = glim::SavedPictureSuffix(address);
    // A code read from a list file may hold anything; it names a file only when it
    // cannot leave the Downloads folder.
    const bool nameable = !currentid.contains(u'/') && extension.has_value();
    const QString target = plat::DownloadsFolder() + QStringLiteral("/img-") + currentid + extension.value_or(QString());
    if (nameable && glim::DownloadPicture(this, FHTTP, address, target))
        TextOutputCanv(QStringLiteral("Saved!"), QStringLiteral("The file was saved to your downloads folder!"));
    else
        TextOutputCanv(QStringLiteral("A problem occured!"),
                       QStringLiteral("The file could not be saved to your downloads folder!"));
}

void TForm1::BtWebClick()
{
    CheckMultiView();
    QString address;
    GetImageDat(currentid, 1, address);
    // Only web addresses are handed on; anything else is ignored like a failing shell.
    if (plat::THttpClient::IsWebAddress(address))
        OpenUrl(QUrl(address));
}

void TForm1::BtCopyClick()
{
    CheckMultiView();
    CopyPageLink(currentid);
}

void TForm1::TextOutputCanv(const QString &title, const QString &messag)
{
    ai_1->setText(title);
    ai_2->setText(messag);
    PlaceNotificationStrip();
    Notif->show();
    if (!TimeOutNotif->isActive()) // a running period is not restarted
        TimeOutNotif->start();
}

// Hides the notification strip; the first tick after start only stops the timer.
void TForm1::TimeOutNotifTimer()
{
    Notif->hide();
    TimeOutNotif->stop();
}
