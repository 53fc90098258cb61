#pragma once
// The transfers of a grid fill, side by side: each cell runs its own chain of page
// fetches and downloads, exactly as the one-cell-after-another fill runs it (a new
// code for every fetch; a page, then its picture; up to four downloads and a fifth
// page per cell; a series of failed fetches stops the chain for the question), and
// records what it did as steps. The window applies the steps cell by cell, in cell
// order, so the history, the codes and the pictures come out as that fill gives
// them. No widget is touched here: Run works on a worker thread.
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/HttpClient.h"
#include "viewer/ImageLoader.h"
#include "viewer/StreamingDecoder.h"

namespace current {

class TGridFetch {
public:
    static constexpr int kCells = 6;
    // Downloads are tried while a cell's attempt number is below this.
    static constexpr int kCellAttempts = 5;

    struct TStep {
        enum class TKind {
            PageFetched, // Code's page came: it joins the history and is the cell's code
            PageFailed,  // Code's page did not come: it is only the last code tried
            Downloaded,  // a download and its check ended with Result
        };
        TKind Kind = TKind::PageFetched;
        QString Code;
        glim::TLoadResult Result;
    };
    enum class TCellState {
        Running,
        Done,         // the cell has its picture, or its attempts ran out
        FetchesFailed // a series of page fetches failed: the user is asked
    };

    struct TSetup {
        std::shared_ptr<plat::THttpClient> Http;
        QString ServiceBase;
        QString Folder;                  // where the downloads go, private to the fill
        std::function<QString()> Draw;   // a new random code; called on the worker thread
        int FetchAttempts = 5;           // page fetches of a series before the question
    };

    // cells: the cells to fill (1 to 6), each from attempt number attempt.
    TGridFetch(TSetup setup, const std::vector<int> &cells, int attempt);

    // Runs every cell's chain until it is done or waits for the question, or until
    // cancel is set. On a worker thread; the network's waits happen here.
    void Run(const std::atomic<bool> &cancel);
    // The user answered the question of a cell whose fetches failed: fetches more
    // page fetches before the next question, or with 0, the cell goes on without a
    // picture address (its last code counts as fetched). The next Run goes on with it.
    void Resume(int cell, int fetches);

    // The steps of cell not taken before, and the cell's state when they were taken.
    // Safe from any thread while Run works.
    std::vector<TStep> TakeSteps(int cell, TCellState &state);

private:
    struct TCell {
        TCellState State = TCellState::Done;
        int Attempt = 1;
        int FetchesLeft = 0;
        int Drawn = 0;                    // codes of the cell's share taken
        QString Code;                     // the code of the last page asked for
        std::optional<QString> GoOnWith;  // an address to go on with, after the question
        QString File;                     // the download under way, with its decoder
        std::unique_ptr<glim::TStreamingDecoder> Decoder;
        std::vector<TStep> Steps;         // guarded by lock_
    };

    // Code number index of cell: the codes are drawn six at a time, one for each
    // cell in cell order, so which code a cell gets never depends on timing.
    QString CellCode(int cell, int index);
    void FetchPage(plat::THttpTransfers &transfers, int cell);
    void PageEnded(plat::THttpTransfers &transfers, int cell, const plat::THttpTransfers::TEnd &end);
    void GoOn(plat::THttpTransfers &transfers, int cell, const QString &address);
    void DownloadEnded(plat::THttpTransfers &transfers, int cell, bool complete);
    void AttemptEnded(plat::THttpTransfers &transfers, int cell, glim::TLoadResult result);
    // Both under the lock the window's TakeSteps takes.
    void Record(int cell, TStep step);
    void SetState(int cell, TCellState state);

    TSetup setup_;
    std::array<TCell, kCells + 1> cells_; // index 1 to 6
    std::vector<std::array<QString, kCells>> codes_;
    std::mutex lock_;
};

} // namespace current
