#pragma once
// The transfers of a grid fill, side by side: each cell runs its own chain of page
// fetches and downloads, exactly as the one-cell-after-another fill runs it (a new
// code for every fetch; a page, then its picture; up to four downloads and a fifth
// page per cell; a series of failed fetches stops the chain for the question), and
// records what it did as steps. Only a cell whose cells ahead are done goes on after
// a failed page: another waits for them and asks for that page again, so the
// failures that count, and the questions, are those of that fill. The window applies the steps cell by cell, in cell
// order, so the history, the codes and the pictures come out as that fill gives
// them. No widget is touched here. The chains run on the window's thread, driven by
// the ends of their transfers (network thread) and of their pictures' decode and
// check (picture worker), which come back to it.
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/CancelFlag.h"
#include "platform/HttpClient.h"
#include "platform/Worker.h"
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
        std::function<QString()> Draw;   // a new random code
        int FetchAttempts = 5;           // page fetches of a series before the question
        plat::TWorker *Worker = nullptr; // decodes and checks the pictures
        plat::TCancelFlag Cancel;        // ends the fill's transfers
    };

    // cells: the cells to fill (1 to 6), each from attempt number attempt.
    TGridFetch(TSetup setup, const std::vector<int> &cells, int attempt);
    // What is still under way is dropped: its ends find nothing, and its downloads
    // and their checks have ended once this returns.
    ~TGridFetch();
    TGridFetch(const TGridFetch &) = delete;
    TGridFetch &operator=(const TGridFetch &) = delete;

    // Runs every cell's chain until it is done or waits for the question; settled
    // runs (on this thread) once no cell runs any more.
    void Run(std::function<void()> settled);
    // The user answered the question of a cell whose fetches failed: fetches more
    // page fetches before the next question, or with 0, the cell goes on without a
    // picture address (its last code counts as fetched). The next Run goes on with it.
    void Resume(int cell, int fetches);

    // The steps of cell not taken before, and the cell's state now.
    std::vector<TStep> TakeSteps(int cell, TCellState &state);

private:
    struct TCore;
    std::shared_ptr<TCore> core_;
};

} // namespace current
