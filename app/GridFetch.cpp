#include "app/GridFetch.h"

#include <QFile>

#include "viewer/ImageService.h"

namespace current {

using glim::CheckStreamedDownload;
using glim::kDecodeLimitMB;
using glim::kPictureEndMarker;
using glim::kPictureStartMarker;
using glim::Parse;
using glim::PictureExtension;
using glim::TLoadOutcome;
using glim::TLoadResult;
using glim::TStreamingDecoder;

TGridFetch::TGridFetch(TSetup setup, const std::vector<int> &cells, int attempt) : setup_(std::move(setup))
{
    for (const int cell : cells) {
        TCell &c = cells_.at(static_cast<size_t>(cell));
        c.State = TCellState::Running;
        c.Attempt = attempt;
        c.FetchesLeft = setup_.FetchAttempts;
    }
}

QString TGridFetch::CellCode(int cell, int index)
{
    while (codes_.size() <= static_cast<size_t>(index)) {
        std::array<QString, kCells> round;
        for (QString &code : round)
            code = setup_.Draw();
        codes_.push_back(round);
    }
    return codes_[static_cast<size_t>(index)][static_cast<size_t>(cell - 1)];
}

void TGridFetch::Run(const std::atomic<bool> &cancel)
{
    plat::THttpTransfers transfers(*setup_.Http, &cancel);
    for (int cell = 1; cell <= kCells; ++cell) {
        TCell &c = cells_[static_cast<size_t>(cell)];
        if (c.State != TCellState::Running)
            continue;
        if (c.GoOnWith) {
            const QString address = *c.GoOnWith;
            c.GoOnWith.reset();
            Record(cell, TStep{TStep::TKind::PageFetched, c.Code, {}});
            GoOn(transfers, cell, address);
        } else {
            FetchPage(transfers, cell);
        }
    }
    while (const std::optional<plat::THttpTransfers::TEnd> end = transfers.Next()) {
        if (cancel)
            continue; // the fill is over: what still ends counts for nothing
        if (cells_[static_cast<size_t>(end->Tag)].Decoder != nullptr)
            DownloadEnded(transfers, end->Tag, end->Ok);
        else
            PageEnded(transfers, end->Tag, *end);
    }
}

void TGridFetch::Resume(int cell, int fetches)
{
    TCell &c = cells_.at(static_cast<size_t>(cell));
    std::lock_guard<std::mutex> lock(lock_);
    c.State = TCellState::Running;
    c.FetchesLeft = fetches;
    if (fetches == 0)
        c.GoOnWith = QString(); // the page fetch gave no address
}

std::vector<TGridFetch::TStep> TGridFetch::TakeSteps(int cell, TCellState &state)
{
    TCell &c = cells_.at(static_cast<size_t>(cell));
    std::lock_guard<std::mutex> lock(lock_);
    state = c.State;
    return std::exchange(c.Steps, {});
}

void TGridFetch::FetchPage(plat::THttpTransfers &transfers, int cell)
{
    TCell &c = cells_[static_cast<size_t>(cell)];
    c.Code = CellCode(cell, c.Drawn++);
    transfers.Get(cell, setup_.ServiceBase + c.Code);
}

void TGridFetch::PageEnded(plat::THttpTransfers &transfers, int cell, const plat::THttpTransfers::TEnd &end)
{
    TCell &c = cells_[static_cast<size_t>(cell)];
    if (!end.Ok) {
        Record(cell, TStep{TStep::TKind::PageFailed, c.Code, {}});
        if (--c.FetchesLeft > 0)
            FetchPage(transfers, cell);
        else
            SetState(cell, TCellState::FetchesFailed);
        return;
    }
    QString address;
    Parse(end.Page, kPictureStartMarker, kPictureEndMarker, address);
    Record(cell, TStep{TStep::TKind::PageFetched, c.Code, {}});
    GoOn(transfers, cell, address);
}

// What the cell does with a fetched page's picture address: nothing more after its
// last page, else the download (an address without a usable extension has no file).
void TGridFetch::GoOn(plat::THttpTransfers &transfers, int cell, const QString &address)
{
    TCell &c = cells_[static_cast<size_t>(cell)];
    if (c.Attempt >= kCellAttempts) {
        SetState(cell, TCellState::Done);
        return;
    }
    const QString extension = PictureExtension(address);
    if (extension.isEmpty() || setup_.Folder.isEmpty()) {
        AttemptEnded(transfers, cell, TLoadResult{TLoadOutcome::Missing, {}, {}});
        return;
    }
    c.File = setup_.Folder + QStringLiteral("/%1.").arg(cell) + extension;
    c.Decoder = std::make_unique<TStreamingDecoder>(kDecodeLimitMB);
    TStreamingDecoder *decoder = c.Decoder.get();
    transfers.Download(cell, address, c.File, int64_t(kDecodeLimitMB) << 20,
                       [decoder](const char *data, size_t size) { decoder->Feed(data, size); });
}

void TGridFetch::DownloadEnded(plat::THttpTransfers &transfers, int cell, bool complete)
{
    TCell &c = cells_[static_cast<size_t>(cell)];
    TLoadResult result = CheckStreamedDownload(c.File, *c.Decoder, complete);
    c.Decoder.reset();
    QFile::remove(c.File);
    AttemptEnded(transfers, cell, std::move(result));
}

// A picture ends the cell's chain; a failed attempt leads to the next page.
void TGridFetch::AttemptEnded(plat::THttpTransfers &transfers, int cell, TLoadResult result)
{
    TCell &c = cells_[static_cast<size_t>(cell)];
    const bool shown = result.Outcome == TLoadOutcome::Shown;
    Record(cell, TStep{TStep::TKind::Downloaded, QString(), std::move(result)});
    if (shown) {
        SetState(cell, TCellState::Done);
        return;
    }
    ++c.Attempt;
    c.FetchesLeft = setup_.FetchAttempts;
    FetchPage(transfers, cell);
}

void TGridFetch::Record(int cell, TStep step)
{
    std::lock_guard<std::mutex> lock(lock_);
    cells_[static_cast<size_t>(cell)].Steps.push_back(std::move(step));
}

void TGridFetch::SetState(int cell, TCellState state)
{
    std::lock_guard<std::mutex> lock(lock_);
    cells_[static_cast<size_t>(cell)].State = state;
}

} // namespace current
