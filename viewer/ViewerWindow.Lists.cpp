// History and favorites: the star, Back and Next, opening a list entry, the list
// keys and the two lists' pop-up menus.
#include <QClipboard>
#include <QGuiApplication>

#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

namespace {

constexpr QChar kEnter(13);

} // namespace

void TViewerWindow::FavBTClick()
{
    CheckMultiView();
    const int found = IndexOfText(favlist, currentid);
    if (found != -1)
        delete favlist->takeItem(found);
    else if (!currentid.isEmpty())
        favlist->addItem(currentid);
    CheckIfFavorite();
}

void TViewerWindow::BackClick()
{
    const int a = IndexOfText(itemhistory, currentid);
    if (a <= 0) {
        buttons_.Back->setEnabled(false);
        return;
    }
    itemhistory->SetItemIndex(a - 1);
    itemhistoryDblClick(itemhistory);
}

void TViewerWindow::NextClick()
{
    buttons_.Back->setEnabled(true);
    const int a = IndexOfText(itemhistory, currentid);
    if (a < itemhistory->count() - 1) {
        itemhistory->SetItemIndex(a + 1);
        itemhistoryDblClick(itemhistory);
    } else {
        GenerateNew();
    }
}

void TViewerWindow::itemhistoryDblClick(TListBox *Sender)
{
    const int selected = Sender->ItemIndex();
    if (selected < 0)
        return;
    const QString code = Sender->item(selected)->text();
    QString address;
    GetImageDat(code, 1, address);
    currentid = code;
    LoadImage(address, false);
}

void TViewerWindow::itemhistoryKeyPress(TListBox *Sender, QChar Key)
{
    if (Key == kEnter)
        itemhistoryDblClick(Sender);
}

void TViewerWindow::itemhistoryKeyUp(TListBox *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        Delete1Click();
}

void TViewerWindow::favlistKeyUp(TListBox *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        Delete2Click();
}

void TViewerWindow::Delete1Click()
{
    if (itemhistory->ItemIndex() >= 0)
        delete itemhistory->takeItem(itemhistory->ItemIndex());
}

void TViewerWindow::Delete2Click()
{
    if (favlist->ItemIndex() >= 0)
        delete favlist->takeItem(favlist->ItemIndex());
}

void TViewerWindow::CopyPageLink(const QString &code) const
{
    QGuiApplication::clipboard()->setText(ServiceBase() + code);
}

void TViewerWindow::CopyLink1Click()
{
    if (itemhistory->ItemIndex() >= 0)
        CopyPageLink(itemhistory->item(itemhistory->ItemIndex())->text());
}

void TViewerWindow::MenuItem2Click()
{
    if (favlist->ItemIndex() >= 0)
        CopyPageLink(favlist->item(favlist->ItemIndex())->text());
}

void TViewerWindow::ClearHistory1Click()
{
    itemhistory->clear();
}

// Saves a favorite under a name the user picks; the picture's own extension is
// always appended to that name.
void TViewerWindow::MenuItem4Click()
{
    if (favlist->ItemIndex() < 0)
        return;
    QString address;
    GetImageDat(favlist->item(favlist->ItemIndex())->text(), 1, address);
    const QString chosen = AskSaveFileName(SavePictureDialog1Filter);
    if (chosen.isEmpty())
        return;
    const std::optional<QString> extension = SavedPictureSuffix(address);
    if (extension && DownloadPicture(this, FHTTP, address, chosen + *extension))
        TextOutputCanv(QStringLiteral("Image saved!"), QStringLiteral("The image was sucessfuly saved!"));
    else
        TextOutputCanv(QStringLiteral("Error"), QStringLiteral("Could not save"));
}

} // namespace glim
