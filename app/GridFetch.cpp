#include "app/GridFetch.h"

#include <QFile>

#include <condition_variable>
#include <mutex>

#include "platform/BusyState.h"
#include "viewer/ImageService.h"
#include "viewer/StreamingDecoder.h"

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
using TEnd = plat::THttpClient::TEnd;

namespace {

// The downloads whose transfer or check has not ended (on the network thread, on the
// picture worker): the fill waits for them before its folder goes, so no file comes
// or goes in it while it is removed.
class TDownloadsUnderWay {
public:
    void Begin()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        ++count_;
    }
    void End()
    {
        const std::lock_guard<std::mutex> lock(lock_);
        --count_;
        ended_.notify_all();
    }
    void WaitForNone()
    {
        std::unique_lock<std::mutex> lock(lock_);
        ended_.wait(lock, [this] { return count_ == 0; });
    }

private:
    std::mutex lock_;
    std::condition_variable ended_;
    int count_ = 0;
};

} // namespace

// The cells' chains. Lives as long as the fill or a transfer of it; the ends that
// come back look at it only while the fill is under way.
struct TGridFetch::TCore : std::enable_shared_from_this<TCore> {
    struct TCell {
        TCellState State = TCellState::Done;
        int Attempt = 1;
        int FetchesLeft = 0;
        int Drawn = 0;                   // codes of the cell's share taken
        QString Code;                    // the code of the last page asked for
        std::optional<QString> GoOnWith; // an address to go on with, after the question
        bool Parked = false;             // its page failed before the cells ahead were done
        std::vector<TStep> Steps;
    };

    TSetup Setup;
    std::array<TCell, kCells + 1> Cells; // index 1 to 6
    std::vector<std::array<QString, kCells>> Codes;
    int Running = 0; // transfers and checks under way
    bool Over = false;
    std::shared_ptr<TDownloadsUnderWay> Downloads = std::make_shared<TDownloadsUnderWay>();
    std::function<void()> Settled;

    QString CellCode(int cell, int index);
    bool CellsAheadDone(int cell) const;
    void Start();
    void FetchPage(int cell);
    void FetchCode(int cell);
    void Unpark();
    void PageEnded(int cell, const TEnd &end);
    void GoOn(int cell, const QString &address);
    void DownloadEnded(int cell, TLoadResult result);
    void AttemptEnded(int cell, TLoadResult result);
    void CheckSettled();
    // Runs step on this thread when the fill is still under way. Other threads hold
    // the core only weakly: it (and the client in it) goes on this thread.
    template <class F> static void Back(const std::weak_ptr<TCore> &core, F step)
    {
        plat::PostToMainThread([core, step = std::move(step)]() mutable {
            if (const std::shared_ptr<TCore> alive = core.lock(); alive && !alive->Over)
                step(*alive);
        });
    }
};

TGridFetch::TGridFetch(TSetup setup, const std::vector<int> &cells, int attempt) : core_(std::make_shared<TCore>())
{
    core_->Setup = std::move(setup);
    for (const int cell : cells) {
        TCore::TCell &c = core_->Cells.at(static_cast<size_t>(cell));
        c.State = TCellState::Running;
        c.Attempt = attempt;
        c.FetchesLeft = core_->Setup.FetchAttempts;
    }
}

TGridFetch::~TGridFetch()
{
    core_->Over = true;
    *core_->Setup.Cancel = true;
    core_->Setup.Http->Wake();
    core_->Downloads->WaitForNone();
}

// Codes are drawn six at a time, one for each cell in cell order, so which code a
// cell gets never depends on timing.
QString TGridFetch::TCore::CellCode(int cell, int index)
{
    while (Codes.size() <= static_cast<size_t>(index)) {
        std::array<QString, kCells> round;
        for (QString &code : round)
            code = Setup.Draw();
        Codes.push_back(round);
    }
    return Codes[static_cast<size_t>(index)][static_cast<size_t>(cell - 1)];
}

void TGridFetch::Run(std::function<void()> settled)
{
    core_->Settled = std::move(settled);
    core_->Start();
}

void TGridFetch::TCore::Start()
{
    for (int cell = 1; cell <= kCells; ++cell) {
        TCell &c = Cells[static_cast<size_t>(cell)];
        if (c.State != TCellState::Running || c.Parked)
            continue;
        if (c.GoOnWith) {
            const QString address = *std::exchange(c.GoOnWith, std::nullopt);
            c.Steps.push_back(TStep{TStep::TKind::PageFetched, c.Code, {}});
            GoOn(cell, address);
        } else {
            FetchPage(cell);
        }
    }
    CheckSettled();
}

void TGridFetch::Resume(int cell, int fetches)
{
    TCore::TCell &c = core_->Cells.at(static_cast<size_t>(cell));
    c.State = TCellState::Running;
    c.FetchesLeft = fetches;
    if (fetches == 0)
        c.GoOnWith = QString(); // the page fetch gave no address
}

std::vector<TGridFetch::TStep> TGridFetch::TakeSteps(int cell, TCellState &state)
{
    TCore::TCell &c = core_->Cells.at(static_cast<size_t>(cell));
    state = c.State;
    return std::exchange(c.Steps, {});
}

bool TGridFetch::TCore::CellsAheadDone(int cell) const
{
    for (int ahead = 1; ahead < cell; ++ahead)
        if (Cells[static_cast<size_t>(ahead)].State != TCellState::Done)
            return false;
    return true;
}

void TGridFetch::TCore::FetchPage(int cell)
{
    TCell &c = Cells[static_cast<size_t>(cell)];
    c.Code = CellCode(cell, c.Drawn++);
    FetchCode(cell);
}

void TGridFetch::TCore::FetchCode(int cell)
{
    const TCell &c = Cells[static_cast<size_t>(cell)];
    ++Running;
    Setup.Http->StartGet(Setup.ServiceBase + c.Code, Setup.Cancel, [core = weak_from_this(), cell](TEnd end) {
        Back(core, [cell, end = std::move(end)](TCore &alive) { alive.PageEnded(cell, end); });
    });
}

void TGridFetch::TCore::PageEnded(int cell, const TEnd &end)
{
    --Running;
    TCell &c = Cells[static_cast<size_t>(cell)];
    if (!end.Ok && !CellsAheadDone(cell)) {
        // The one-cell-after-another fill would not have asked for this page yet:
        // the failure counts for nothing, and the page is asked for again once the
        // cells ahead are done (so questions come in cell order, from failures that
        // fill would have seen, never from one that came before an answer).
        c.Parked = true;
    } else if (!end.Ok) {
        c.Steps.push_back(TStep{TStep::TKind::PageFailed, c.Code, {}});
        if (--c.FetchesLeft > 0)
            FetchPage(cell);
        else
            c.State = TCellState::FetchesFailed;
    } else {
        QString address;
        Parse(end.Page, kPictureStartMarker, kPictureEndMarker, address);
        c.Steps.push_back(TStep{TStep::TKind::PageFetched, c.Code, {}});
        GoOn(cell, address);
    }
    CheckSettled();
}

// What the cell does with a fetched page's picture address: nothing more after its
// last page, else the download (an address without a usable extension has no file).
// The bytes go to the decoder as they arrive; the picture worker decodes them, checks
// the file and removes it.
void TGridFetch::TCore::GoOn(int cell, const QString &address)
{
    TCell &c = Cells[static_cast<size_t>(cell)];
    if (c.Attempt >= kCellAttempts) {
        c.State = TCellState::Done;
        return;
    }
    const QString extension = PictureExtension(address);
    if (extension.isEmpty() || Setup.Folder.isEmpty()) {
        AttemptEnded(cell, TLoadResult{TLoadOutcome::Missing, {}, {}});
        return;
    }
    const QString file = Setup.Folder + QStringLiteral("/%1.").arg(cell) + extension;
    auto decoder = std::make_shared<TStreamingDecoder>(kDecodeLimitMB);
    ++Running;
    Downloads->Begin();
    Setup.Http->StartDownload(
        address, file, Setup.Cancel,
        [decoder](const TEnd &end) { decoder->End(end.Ok); },
        int64_t(kDecodeLimitMB) << 20, [decoder](const char *data, size_t size) { decoder->Feed(data, size); },
        plat::TDurability::Cache);
    Setup.Worker->Queue([core = weak_from_this(), downloads = Downloads, decoder, file, cell] {
        TLoadResult result = CheckStreamedDownload(file, decoder->Decode());
        QFile::remove(file);
        downloads->End();
        Back(core, [cell, result = std::move(result)](TCore &alive) mutable {
            alive.DownloadEnded(cell, std::move(result));
        });
    });
}

void TGridFetch::TCore::DownloadEnded(int cell, TLoadResult result)
{
    --Running;
    AttemptEnded(cell, std::move(result));
    CheckSettled();
}

// A picture ends the cell's chain; a failed attempt leads to the next page.
void TGridFetch::TCore::AttemptEnded(int cell, TLoadResult result)
{
    TCell &c = Cells[static_cast<size_t>(cell)];
    const bool shown = result.Outcome == TLoadOutcome::Shown;
    c.Steps.push_back(TStep{TStep::TKind::Downloaded, QString(), std::move(result)});
    if (shown) {
        c.State = TCellState::Done;
        return;
    }
    ++c.Attempt;
    c.FetchesLeft = Setup.FetchAttempts;
    FetchPage(cell);
}

void TGridFetch::TCore::Unpark()
{
    for (int cell = 1; cell <= kCells; ++cell) {
        TCell &c = Cells[static_cast<size_t>(cell)];
        if (c.Parked && CellsAheadDone(cell)) {
            c.Parked = false;
            FetchCode(cell);
        }
    }
}

void TGridFetch::TCore::CheckSettled()
{
    Unpark();
    if (Running == 0 && Settled)
        std::exchange(Settled, nullptr)();
}

} // namespace current
