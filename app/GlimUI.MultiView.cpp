// The six-picture grid: its views, filling it, picking one of its pictures, its
// part in the loads and the guard of the actions on the picture on show. The cells'
// pages and pictures are fetched side by side (TGridFetch); what they give is
// applied here, cell by cell in cell order, on the user-interface thread.
#include <QSet>
#include <QTemporaryDir>

#include <optional>

#include "app/GlimUI.h"
#include "controls/dialogs/Lumo.Dialogs.h"
#include "viewer/ImageService.h"
#include "viewer/WindowHelpers.h"
#include "platform/Exceptions.h"

namespace current {

namespace {

// Sets the window's fill of the moment while one runs.
class TFillUnderWay {
public:
    TFillUnderWay(TGridFetch *&slot, TGridFetch &fetch) : slot_(slot) { slot_ = &fetch; }
    ~TFillUnderWay() { slot_ = nullptr; }
    TFillUnderWay(const TFillUnderWay &) = delete;
    TFillUnderWay &operator=(const TFillUnderWay &) = delete;

private:
    TGridFetch *&slot_;
};

// (A braced list right in a coroutine's body does not compile with GCC 12.)
const std::vector<int> kAllCells = {1, 2, 3, 4, 5, 6};

} // namespace

using namespace glim::unit_globals;

plat::TTask TForm1::FillMultiView()
{
    // The grid and a single-picture load share the picture slot: a load still
    // running ends here, unseen.
    StopLoading();
    imgd->hide();
    MultiViewList->show();
    ShowLoadingPanel();
    MultiCollect.Clear();
    co_await FetchCells(kAllCells, 1);
    MultiViewList->update();
    InfoPn->hide();
}

plat::TTask TForm1::LoadMultiImage(int Index, int Attempt)
{
    co_await FetchCells(std::vector<int>(1, Index), Attempt);
}

// Fetches the cells side by side while the window is busy (it repaints and takes no
// input meanwhile), then applies what each gave in cell order. A cell whose page
// fetches failed asks the user before the cells after it are applied; declining
// ends the fill there, and nothing the later cells fetched is kept.
plat::TTask TForm1::FetchCells(std::vector<int> cells, int attempt)
{
    const std::shared_ptr<plat::THttpClient> http = FHTTP; // the close releases FHTTP
    if (!http)
        plat::Abort();
    // The downloads of a fill go into a folder of its own beside the temporary
    // pictures, gone with the fill (without a data folder there is none: no picture
    // comes, as for a load).
    std::optional<QTemporaryDir> folder;
    if (!tempstore.isEmpty())
        folder.emplace(tempstore + "grid-XXXXXX");
    TGridFetch fetch({.Http = http,
                            .ServiceBase = ServiceBase(),
                            .Folder = folder && folder->isValid() ? folder->path() : QString(),
                      .Draw = CodeDrawer(),
                      .FetchAttempts = FetchAttempts(),
                      .Worker = &Worker(),
                      .Cancel = plat::NewCancelFlag()},
                     cells, attempt);
    const TFillUnderWay underWay(gridFetch_, fetch);
    co_await RunGridFetch(fetch);
    for (const int cell : cells)
        for (;;) {
            if (ApplyCellSteps(fetch, cell) != TGridFetch::TCellState::FetchesFailed)
                break;
            fetch.Resume(cell, FetchesAfterFailedSeries());
            co_await RunGridFetch(fetch);
        }
}

plat::TTask TForm1::RunGridFetch(TGridFetch &fetch)
{
    auto settled = BusyState().Await<bool>(
        [&fetch](const plat::TDelivery<bool> &deliver) { fetch.Run([deliver] { deliver(true); }); });
    co_await settled;
}

// RandomID for the fill's worker: the history as it is now, and the codes the fill
// drew, are the codes already seen.
std::function<QString()> TForm1::CodeDrawer()
{
    std::function<QString()> draw = Environment().DrawCode;
    if (!SkipsSeenCodes())
        return draw;
    QSet<QString> seen;
    for (const QString &code : glim::ListEntries(itemhistory))
        seen.insert(code.toCaseFolded()); // the list's search ignores letter case
    return [draw = std::move(draw), seen = std::move(seen)]() mutable {
        QString code;
        do
            code = draw();
        while (seen.contains(code.toCaseFolded()));
        seen.insert(code.toCaseFolded());
        return code;
    };
}

// Applies what the cell did since the last call, as the one-cell fill would have
// done it step by step, and tells where the cell stands.
TGridFetch::TCellState TForm1::ApplyCellSteps(TGridFetch &fetch, int cell)
{
    using TKind = TGridFetch::TStep::TKind;
    TGridFetch::TCellState state;
    for (TGridFetch::TStep &step : fetch.TakeSteps(cell, state)) {
        if (step.Kind != TKind::Downloaded) {
            currentid = step.Code;
            if (step.Kind == TKind::PageFetched) {
                itemhistory->addItem(currentid);
                multiids[static_cast<size_t>(cell)] = currentid;
            }
            continue;
        }
        ShowCellPicture(cell, step.Result);
    }
    return state;
}

// The decode check fills the main view's slot as a load does; a picture that
// passed goes into its cell.
void TForm1::ShowCellPicture(int cell, glim::TLoadResult &result)
{
    if (result.Outcome == glim::TLoadOutcome::Invalid && ImgColect.Count() > 1)
        ImgColect.Delete(1);
    if (result.Outcome != glim::TLoadOutcome::Shown)
        return;
    if (ImgColect.Count() > 1)
        ImgColect.Delete(1);
    ImgColect.Add(QStringLiteral("test"), result.Picture);
    const QString name = QString::number(cell);
    MultiCollect.Add(name, std::move(result.Picture));
    MultV[static_cast<size_t>(cell)]->SetImageName(name);
}

// A close during a fill ends it. What the cells fetched up to then, as far as the
// one-cell-after-another fill would have come, goes into the lists first: the cells
// that are done, in order, and what the first cell not done did so far.
void TForm1::BeforeClose()
{
    if (gridFetch_ != nullptr)
        for (int cell = 1; cell <= TGridFetch::kCells; ++cell)
            if (ApplyCellSteps(*gridFetch_, cell) != TGridFetch::TCellState::Done)
                break;
}

plat::TTask TForm1::MultVClick(glim::TPictureView *Sender)
{
    if (slideshow) {
        SwitchSlideshow(true);
        co_return;
    }
    const int cell = Sender->property("Tag").toInt();
    QString address;
    try {
        co_await GetImageDat(multiids[static_cast<size_t>(cell)], 1, address);
    } catch (const plat::Exception &) {
        // a failed or declined fetch leaves the grid as it is; a close ends the pick
        if (BusyState().Cancelled())
            throw;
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

void TForm1::CreateMultiView()
{
    MultiViewList = new QWidget(iholdaa);
    // A panel: it covers what lies below it, the information panel among them.
    MultiViewList->setAutoFillBackground(true);
    MultiViewList->hide();
    for (int cell = 1; cell <= 6; ++cell) {
        auto *view = new glim::TPictureView(MultiViewList);
        view->setObjectName(QStringLiteral("MultV_%1").arg(cell));
        view->setProperty("Tag", cell);
        view->OnClick = [this](glim::TPictureView *sender) { Act([this, sender] { return MultVClick(sender); }); };
        view->OnMouseMove = [this](glim::TPictureView *sender, Qt::KeyboardModifiers shift, int x, int y) {
            PauseShow(sender, shift, x, y);
        };
        view->SetImageCollection(&MultiCollect);
        view->SetImageName(QStringLiteral("Bell Gray"));
        MultV[static_cast<size_t>(cell)] = view;
    }
}

// Three columns, two rows; only the cells whose place changed move.
void TForm1::PlaceGridCells()
{
    const int cellWidth = MultiViewList->width() / 3;
    const int cellHeight = MultiViewList->height() / 2;
    for (int cell = 1; cell <= 6; ++cell) {
        const QRect place((cell - 1) % 3 * cellWidth, (cell - 1) / 3 * cellHeight, cellWidth, cellHeight);
        glim::TPictureView *view = MultV[static_cast<size_t>(cell)];
        if (view->geometry() != place)
            view->setGeometry(place);
    }
}

// With the grid chosen, Generate fills it and Reload redraws it; a single
// picture's load shows the picture area again.
bool TForm1::GridChosen() const
{
    return MultiView->isChecked();
}

plat::TTask TForm1::FillGrid()
{
    co_await FillMultiView();
}

void TForm1::RedrawGrid()
{
    MultiViewList->update();
}

void TForm1::ClearGrid()
{
    MultiCollect.Clear();
    MultiViewList->update();
    for (int cell = 1; cell <= 6; ++cell)
        MultV[static_cast<size_t>(cell)]->update();
}

void TForm1::ShowSinglePicture()
{
    MultiViewList->hide();
    imgd->show();
}

// Saving, opening, copying and the star are refused while the grid is shown.
void TForm1::CheckMultiView()
{
    if (MultiViewList->isHidden())
        return;
    lumo::MessageDialog(QStringLiteral("Click the wanted image"),
                        QStringLiteral("Please select one of the images by clicking on it!"), lumo::ctInformation,
                        {plat::mbOK}, plat::clWindow, true, -1, false);
    plat::Abort();
}

} // namespace current
