// The six-picture grid: filling it on the user-interface thread, and picking one
// of its pictures.
#include "app/GlimUI.h"
#include "viewer/ImageService.h"
#include "platform/BlockingCall.h"
#include "platform/SystemInfo.h"

namespace {

// Downloads are tried while a cell's attempt number is below this.
constexpr int kCellAttempts = 5;

} // namespace

void TForm1::FillMultiView()
{
    // The grid and a single-picture load share the temporary files: a load still
    // running ends here, unseen.
    StopLoading();
    imgd->hide();
    MultiViewList->show();
    ShowLoadingPanel();
    MultiCollect.Clear();
    for (int cell = 1; cell <= 6; ++cell)
        LoadMultiImage(cell, 1);
    MultiViewList->update();
    InfoPn->hide();
}

void TForm1::LoadMultiImage(int Index, int Attempt)
{
    QString address;
    GetImageDat(glim::kNoCode, 1, address);
    itemhistory->addItem(currentid);
    multiids[static_cast<size_t>(Index)] = currentid;
    plat::Sleep(1);
    if (Attempt >= kCellAttempts)
        return;
    glim::TLoadResult result = DownloadCellPicture(address);
    // The decode check fills the main view's slot as a load does.
    if (result.Outcome == glim::TLoadOutcome::Invalid && ImgColect.Count() > 1)
        ImgColect.Delete(1);
    if (result.Outcome != glim::TLoadOutcome::Shown) {
        LoadMultiImage(Index, Attempt + 1);
        return;
    }
    if (ImgColect.Count() > 1)
        ImgColect.Delete(1);
    ImgColect.Add(QStringLiteral("test"), result.Picture);
    const QString name = QString::number(Index);
    MultiCollect.Add(name, std::move(result.Picture));
    MultV[static_cast<size_t>(Index)]->SetImageName(name);
}

// The download and check of one cell's picture, with the rules of a load: the
// window waits for it (repainting, taking no input).
glim::TLoadResult TForm1::DownloadCellPicture(const QString &address)
{
    const std::shared_ptr<plat::THttpClient> http = FHTTP; // the close releases FHTTP
    if (!http)
        plat::Abort();
    glim::TLoadRecord record;
    record.id = address;
    glim::TLoadResult result;
    plat::WaitForBlockingCall(this, [&](const std::atomic<bool> &cancel) {
        result = glim::RunLoadTask(record, tempstore, *http, &cancel);
    });
    return result;
}

void TForm1::MultVClick(glim::TPictureView *Sender)
{
    if (slideshow) {
        SwitchSlideshow(true);
        return;
    }
    const int cell = Sender->property("Tag").toInt();
    QString address;
    try {
        GetImageDat(multiids[static_cast<size_t>(cell)], 1, address);
    } catch (const plat::Exception &) {
        // a failed or cancelled fetch leaves the grid as it is
    }
    if (!address.isEmpty()) {
        try {
            LoadImage(address, false);
        } catch (const plat::Exception &) {
            // the pick simply shows nothing new
        }
    }
    MultiView->setChecked(true);
}
