// Generate, Reload and the load of one picture: preparing the window, starting the
// background task and the completion step on the user-interface thread. A failed
// load keeps its text until the next action; nothing is generated in its place.
#include "early/app/GlimUI.h"
#include "viewer/ImageService.h"
#include "viewer/WindowHelpers.h"

namespace early {

void TForm1::GenerateNew()
{
    QString address;
    GetImageDat(glim::kNoCode, true, address);
    itemhistory->addItem(currentid);
    LoadImage(address);
    itemhistory->scrollToItem(itemhistory->item(itemhistory->count() - 1), QAbstractItemView::PositionAtTop);
    CheckIfFavorite();
}

void TForm1::BtReloadClick()
{
    QString address;
    GetImageDat(currentid, true, address);
    LoadImage(address);
}

void TForm1::LoadImage(const QString &id)
{
    ShowLoadingPanel();
    BtGen->SetEnabled(false);
    BtCopy->SetEnabled(true);
    BtWeb->SetEnabled(true);
    BtReload->SetEnabled(true);
    loader_->Start(id, false, FHTTP);
}

// The information panel while a picture loads: centred, with a flat bevel, the
// indicator and the loading text. What it showed before is kept for a close that
// cancels the load (not while an earlier load still shows its progress).
void TForm1::ShowLoadingPanel()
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

TForm1::TInfoPanelState TForm1::InfoPanelState() const
{
    return TInfoPanelState{.Shown = !InfoPn->isHidden(),
                           .Inf = !Inf->isHidden(),
                           .Err = !err->isHidden(),
                           .Exx = !exx->isHidden(),
                           .Frame = InfoPn->frameStyle(),
                           .Tip = TipIn->text()};
}

void TForm1::ShowInfoPanelState(const TInfoPanelState &state)
{
    InfoPn->setVisible(state.Shown);
    Inf->setVisible(state.Inf);
    err->setVisible(state.Err);
    exx->setVisible(state.Exx);
    InfoPn->setFrameStyle(state.Frame);
    TipIn->setText(state.Tip);
}

void TForm1::ShowLoadFailure(const glim::TLoadResult &result)
{
    if (result.Outcome == glim::TLoadOutcome::Shown)
        return;
    (result.Outcome == glim::TLoadOutcome::Invalid ? err : exx)->show();
    TipIn->setText(glim::LoadFailureText(result.Outcome));
}

void TForm1::CompleteLoad(const glim::TLoadRecord &, glim::TLoadResult &result)
{
    if (result.Outcome != glim::TLoadOutcome::Gone && ImgColect.Count() > 1)
        ImgColect.Delete(1);
    if (result.Outcome == glim::TLoadOutcome::Shown)
        ImgColect.Add(QStringLiteral("test"), std::move(result.Picture));
    ShowLoadFailure(result);
    imgd->update();
    if (err->isHidden() && exx->isHidden())
        InfoPn->hide();
    BtGen->SetEnabled(true);
    Stat->hide();
    CheckIfFavorite();
}

} // namespace early
