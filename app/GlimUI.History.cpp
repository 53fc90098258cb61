// History and favorites: the star, Back and Next, opening a list entry, the list
// keys and the two lists' pop-up menus.
#include <QClipboard>
#include <QGuiApplication>

#include "app/GlimUI.h"
#include "viewer/ImageLoader.h"
#include "viewer/WindowHelpers.h"

namespace {

constexpr QChar kEnter(13);

} // namespace

// Works as a toggle: a code already in the favorites is removed, otherwise a non-empty one is
// added, and the star is then refreshed from the list.
void TForm1::FavBTClick()
{
    // Aborts while the grid is on show, so nothing below runs until one picture has been picked.
    CheckMultiView();
    const int found = glim::IndexOfText(favlist, currentid);
    if (found != -1)
        delete favlist->takeItem(found);
    else if (!currentid.isEmpty())
        favlist->addItem(currentid);
    CheckIfFavorite();
}

void TForm1::BackClick()
{
    // The position comes from the code on show, not from the selected row; both the first entry
    // (0) and a code missing from the history (-1) leave nothing to go back to.
    const int a = glim::IndexOfText(itemhistory, currentid);
    if (a <= 0) {
        Back->setEnabled(false);
        return;
    }
    // Select first: itemhistoryDblClick opens whatever row is selected.
    itemhistory->SetItemIndex(a - 1);
    itemhistoryDblClick(itemhistory);
}

void TForm1::NextClick()
{
    Back->setEnabled(true);
    const int a = glim::IndexOfText(itemhistory, currentid);
    // With four entries, index 2 moves on to 3, while index 3 generates a new picture; an empty
    // history gives -1 < -1, which also generates.
    if (a < itemhistory->count() - 1) {
        itemhistory->SetItemIndex(a + 1);
        itemhistoryDblClick(itemhistory);
    } else {
        GenerateNew();
    }
}

// Reads the code from Sender, so it serves whichever list is passed in.
void TForm1::itemhistoryDblClick(glim::TListBox *Sender)
{
    const int selected = Sender->ItemIndex();
    if (selected < 0)
        return;
    const QString code = Sender->item(selected)->text();
    QString address;
    // Starting at attempt 1 allows the full series of five fetches; a fetch given up aborts here,
    // before LoadImage.
    GetImageDat(code, 1, address);
    currentid = code;
    LoadImage(address, false);
}

void TForm1::itemhistoryKeyPress(glim::TListBox *Sender, QChar Key)
{
    if (Key == kEnter)
        itemhistoryDblClick(Sender);
}

void TForm1::itemhistoryKeyUp(glim::TListBox *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        Delete1Click();
}

void TForm1::favlistKeyUp(glim::TListBox *, int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Delete)
        Delete2Click();
}

void TForm1::Delete1Click()
{
    // takeItem hands the row over to the caller, so it must be deleted here.
    if (itemhistory->ItemIndex() >= 0)
        delete itemhistory->takeItem(itemhistory->ItemIndex());
}

void TForm1::Delete2Click()
{
    if (favlist->ItemIndex() >= 0)
        delete favlist->takeItem(favlist->ItemIndex());
}

void TForm1::CopyPageLink(const QString &code) const
{
    // The same address GetImageDat fetches: the service base directly followed by the code.
    QGuiApplication::clipboard()->setText(ServiceBase() + code);
}

void TForm1::CopyLink1Click()
{
    if (itemhistory->ItemIndex() >= 0)
        CopyPageLink(itemhistory->item(itemhistory->ItemIndex())->text());
}

void TForm1::MenuItem2Click()
{
    if (favlist->ItemIndex() >= 0)
        CopyPageLink(favlist->item(favlist->ItemIndex())->text());
}

void TForm1::ClearHistory1Click()
{
    // currentid stays, so Back then disables itself and Next generates.
    itemhistory->clear();
}

// Saves a favorite under a name the user picks; the picture's own extension is
// always appended to that name.
void TForm1::MenuItem4Click()
{
    if (favlist->ItemIndex() < 0)
        return;
    QString address;
    // Fetched before the user is asked for a name, since the address also supplies the extension.
    GetImageDat(favlist->item(favlist->ItemIndex())->text(), 1, address);
    const QString chosen = AskSaveFileName(SavePictureDialog1Filter);
    if (chosen.isEmpty())
        return;
    const std::optional<QString> extension = glim::SavedPictureSuffix(address);
    // Without a known extension no download is tried and the error message shows.
    if (extension && glim::DownloadPicture(this, FHTTP, address, chosen + *extension))
        TextOutputCanv(QStringLiteral("Image saved!"), QStringLiteral("The image was sucessfuly saved!"));
    else
        TextOutputCanv(QStringLiteral("Error"), QStringLiteral("Could not save"));
}
