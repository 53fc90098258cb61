// History and favorites: the star, Back and Next, opening a list entry, the list
// keys and the two lists' pop-up menus.
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

namespace {

// TListBox sends this character for either Enter key.
constexpr QChar kEnter(13);

} // namespace

void TViewerWindow::CreateListMenus()
{
    // Each menu is a child of its list and is destroyed with it.
    PopupMenu1 = new QMenu(itemhistory);
    Delete1 = PopupMenu1->addAction(QStringLiteral("Delete"));
    CopyLink1 = PopupMenu1->addAction(QStringLiteral("Copy Link"));
    N1 = PopupMenu1->addSeparator();
    ClearHistory1 = PopupMenu1->addAction(QStringLiteral("Clear History"));
    PopupMenu2 = new QMenu(favlist);
    MenuItem1 = PopupMenu2->addAction(QStringLiteral("Delete"));
    MenuItem2 = PopupMenu2->addAction(QStringLiteral("Copy Link"));
    MenuItem3 = PopupMenu2->addSeparator();
    MenuItem4 = PopupMenu2->addAction(QStringLiteral("Save"));
    for (const auto &listAndMenu : {std::pair{itemhistory, PopupMenu1}, std::pair{favlist, PopupMenu2}}) {
        QListWidget *list = listAndMenu.first;
        QMenu *menu = listAndMenu.second;
        // With this policy the list only emits a signal. Its position is in viewport coordinates,
        // as for any scroll area, so the mapping to the screen starts from the viewport.
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, menu,
                [list, menu](const QPoint &at) { menu->popup(list->viewport()->mapToGlobal(at)); });
    }
}

void TViewerWindow::ConnectListHandlers()
{
    // Turns a plain member function into a slot that runs through ActNow. Handlers that return a
    // task are passed to Act instead.
    const auto guarded = [this](void (TViewerWindow::*handler)()) {
        return [this, handler] { ActNow([this, handler] { (this->*handler)(); }); };
    };
    connect(Delete1, &QAction::triggered, this, guarded(&TViewerWindow::Delete1Click));
    connect(CopyLink1, &QAction::triggered, this, guarded(&TViewerWindow::CopyLink1Click));
    connect(ClearHistory1, &QAction::triggered, this, guarded(&TViewerWindow::ClearHistory1Click));
    connect(MenuItem1, &QAction::triggered, this, guarded(&TViewerWindow::Delete2Click));
    connect(MenuItem2, &QAction::triggered, this, guarded(&TViewerWindow::MenuItem2Click));
    connect(MenuItem4, &QAction::triggered, this, [this] { Act([this] { return MenuItem4Click(); }); });
    for (TListBox *list : {itemhistory, favlist}) {
        list->OnDblClick = [this](TListBox *sender) { Act([this, sender] { return itemhistoryDblClick(sender); }); };
        list->OnKeyPress = [this](TListBox *sender, QChar key) {
            Act([this, sender, key] { return itemhistoryKeyPress(sender, key); });
        };
    }
    itemhistory->OnKeyUp = [this](TListBox *sender, int key, Qt::KeyboardModifiers shift) {
        // Capturing by reference relies on ActNow running the handler before it returns; the Act
        // calls above capture by value, since a task can outlast the event.
        ActNow([&] { itemhistoryKeyUp(sender, key, shift); });
    };
    favlist->OnKeyUp = [this](TListBox *sender, int key, Qt::KeyboardModifiers shift) {
        ActNow([&] { favlistKeyUp(sender, key, shift); });
    };
}

void TViewerWindow::FavBTClick()
{
    CheckMultiView();
    // The star is a toggle: a listed id is removed, an unlisted one is added, and an empty id is
    // never added. takeItem gives up ownership of the entry, hence the delete.
    const int found = IndexOfText(favlist, currentid);
    if (found != -1)
        delete favlist->takeItem(found);
    else if (!currentid.isEmpty())
        favlist->addItem(currentid);
    CheckIfFavorite();
}

plat::TTask TViewerWindow::BackClick()
{
    const int a = IndexOfText(itemhistory, currentid);
    // Covers row 0, which has nothing before it, and -1, when the current picture is not in the
    // history, for example after its entry was deleted.
    if (a <= 0) {
        Back->setEnabled(false);
        co_return;
    }
    // The selection has to move first, because itemhistoryDblClick opens whichever row is
    // selected.
    itemhistory->SetItemIndex(a - 1);
    co_await itemhistoryDblClick(itemhistory);
}

plat::TTask TViewerWindow::NextClick()
{
    Back->setEnabled(true);
    const int a = IndexOfText(itemhistory, currentid);
    // With 5 entries, row 3 leads to row 4, while row 4 asks for a new picture. An id that is not
    // listed gives -1 and so leads to row 0, or to a new picture when the history is empty.
    if (a < itemhistory->count() - 1) {
        itemhistory->SetItemIndex(a + 1);
        co_await itemhistoryDblClick(itemhistory);
    } else {
        co_await GenerateNew();
    }
}

plat::TTask TViewerWindow::itemhistoryDblClick(TListBox *Sender)
{
    const int selected = Sender->ItemIndex();
    if (selected < 0)
        co_return;
    // Copied before the wait: the entry may be deleted or the selection moved while the lookup
    // runs.
    const QString code = Sender->item(selected)->text();
    QString address;
    co_await GetImageDat(code, 1, address);
    // Set only once the lookup has finished; until then Back, Next and the star go by the previous
    // picture.
    currentid = code;
    LoadImage(address, false);
}

plat::TTask TViewerWindow::itemhistoryKeyPress(TListBox *Sender, QChar Key)
{
    if (Key == kEnter)
        co_await itemhistoryDblClick(Sender);
}

void TViewerWindow::itemhistoryKeyUp(TListBox *, int Key, Qt::KeyboardModifiers)
{
    // Acting on the release, which TListBox reports once per press, keeps a held Delete key from
    // emptying the list.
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
    // The menu entry and the Delete key both end here, possibly with nothing selected; ItemIndex
    // is then -1 and the list stays as it is.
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
    // The entries' texts are the picture ids themselves, so the link is the service base with that
    // text appended.
    environment_.CopyText(ServiceBase() + code);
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
plat::TTask TViewerWindow::MenuItem4Click()
{
    if (favlist->ItemIndex() < 0)
        co_return;
    QString address;
    co_await GetImageDat(favlist->item(favlist->ItemIndex())->text(), 1, address);
    const QString chosen = environment_.AskSaveFileName(this, DialogFilter(SavePictureDialog1Filter));
    // Cancelling the dialog ends the task without any notice.
    if (chosen.isEmpty())
        co_return;
    // Without a suffix nothing is downloaded and saved stays false, so this case ends in the same
    // error notice as a failed download. No dot is added when the name is joined, so the suffix
    // has to bring its own.
    const std::optional<QString> extension = SavedPictureSuffix(address);
    bool saved = false;
    if (extension)
        co_await DownloadPicture(address, chosen + *extension, saved);
    if (saved)
        TextOutputCanv(QStringLiteral("Image saved!"), QStringLiteral("The image was sucessfuly saved!"));
    else
        TextOutputCanv(QStringLiteral("Error"), QStringLiteral("Could not save"));
}

} // namespace glim
