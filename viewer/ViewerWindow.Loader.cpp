// Generate, Reload and the load of one picture: preparing the window, starting the
// background task and the completion step on the user-interface thread.
#include "viewer/ImageService.h"
#include "viewer/ViewerWindow.h"
#include "viewer/WindowHelpers.h"

namespace glim {

plat::TTask TViewerWindow::GenerateNew()
{
    if (GridChosen()) {
        co_await FillGrid();
        co_return;
    }
    ShowSinglePicture();
    QString address;
    co_await GetImageDat(kNoCode, 1, address);
    itemhistory->addItem(currentid);
    LoadImage(address, GeneratesAfterFailedLoad());
    itemhistory->scrollToItem(itemhistory->item(itemhistory->count() - 1), QAbstractItemView::PositionAtTop);
    CheckIfFavorite();
}

plat::TTask TViewerWindow::BtReloadClick()
{
    if (GridChosen()) {
        RedrawGrid();
        co_return;
    }
    QString address;
    co_await GetImageDat(currentid, 1, address);
    LoadImage(address, false);
}

void TViewerWindow::LoadImage(const QString &id, bool gennewonerror)
{
    ShowSinglePicture();
    ShowLoadingPanel();
    BtGen->setEnabled(false);
    BtCopy->setEnabled(true);
    BtWeb->setEnabled(true);
    BtReload->setEnabled(true);
    // The worker scales a new picture for the picture area, so showing it only copies.
    loader_->Start(TLoadRequest{.Record = {.id = id, .gennewonerror = gennewonerror, .nam = {}},
                                .Http = FHTTP,
                                .Area = imgd->DrawArea()});
}

// The information panel while pictures load: centred, with a flat bevel, the
// indicator and the loading text. What it showed before is kept for a close that
// cancels the load (not while an earlier load still shows its progress).
void TViewerWindow::ShowLoadingPanel()
{
    if (Stat->isHidden())
        panelBeforeLoad_ = InfoPanelState();
    InfoPn->move(iholdaa->width() / 2 - InfoPn->width() / 2, iholdaa->height() / 2 - InfoPn->height() / 2);
    InfoPn->setFrameStyle(QFrame::Panel | QFrame::Plain);
    InfoPn->show();
    Inf->hide();
    exx->hide();
    TipIn->setText(QStringLiteral("Loading a random Image..."));
    Stat->show();
    err->hide();
}

TViewerWindow::TInfoPanelState TViewerWindow::InfoPanelState() const
{
    return TInfoPanelState{.Shown = !InfoPn->isHidden(),
                           .Inf = !Inf->isHidden(),
                           .Err = !err->isHidden(),
                           .Exx = !exx->isHidden(),
                           .Frame = InfoPn->frameStyle(),
                           .Tip = TipIn->text()};
}

void TViewerWindow::ShowInfoPanelState(const TInfoPanelState &state)
{
    InfoPn->setVisible(state.Shown);
    Inf->setVisible(state.Inf);
    err->setVisible(state.Err);
    exx->setVisible(state.Exx);
    InfoPn->setFrameStyle(state.Frame);
    TipIn->setText(state.Tip);
}

void TViewerWindow::ShowLoadFailure(const TLoadResult &result)
{
    if (result.Outcome == TLoadOutcome::Shown)
        return;
    (result.Outcome == TLoadOutcome::Invalid ? err : exx)->show();
    TipIn->setText(LoadFailureText(result.Outcome));
}

plat::TTask TViewerWindow::CompleteLoad(const TLoadRecord &record, TLoadResult &result)
{
    if (result.Outcome != TLoadOutcome::Gone && ImgColect.Count() > 1)
        ImgColect.Delete(1);
    if (result.Outcome == TLoadOutcome::Shown) {
        ImgColect.Add(QStringLiteral("test"), std::move(result.Picture));
        imgd->AdoptScaled(ImgColect.At(ImgColect.Count() - 1)->Image, std::move(result.Scaled));
    }
    ShowLoadFailure(result);
    imgd->update();
    if (err->isHidden() && exx->isHidden())
        InfoPn->hide();
    BtGen->setEnabled(true);
    Stat->hide();
    CheckIfFavorite();
    // Within this action, so the window stays busy until the new picture's page came.
    if (!InfoPn->isHidden() && record.gennewonerror)
        co_await GenerateNew();
}

} // namespace glim
