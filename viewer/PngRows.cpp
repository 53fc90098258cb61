/*
 * Turns inflated rows into a picture of 4-byte pixels, on a second thread when there is enough
 * data. The inflating side alternates FreeBatch and Filled and ends with Finish, while Work passes
 * the batches to the writer in the order they were filled. That order matters, since a row may be
 * predicted from the one above it. The two threads share the batch counters and the flags under
 * one mutex.
 */
#include "viewer/PngRows.h"

#include <algorithm>
#include <cstring>

#include "viewer/PngFilters.h"

namespace glim::png {

namespace {

// Small enough to stay in the cache from the inflater to the worker.
constexpr size_t kBatchBytes = size_t(128) << 10;
constexpr size_t kBatchCount = 4;
// Below this much inflated data a thread costs more than it saves.
constexpr uint64_t kWorkerFrom = uint64_t(1) << 20;
// A 3-byte pixel is loaded as four bytes: one byte after every row must be readable.
constexpr size_t kReadPast = 16;

} // namespace

int BytesPerPixel(uint8_t colourType)
{
    switch (colourType) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    default:
        return 4;
    }
}

size_t RowSize(const TLayout &layout)
{
    return 1 + size_t(layout.width) * size_t(BytesPerPixel(layout.colourType));
}

TRowWriter::TRowWriter(QImage &image, const TLayout &layout)
    : bits_(image.bits()), bytesPerLine_(size_t(image.bytesPerLine())), width_(layout.width),
      height_(layout.height), bytesPerPixel_(BytesPerPixel(layout.colourType))
{
    if (bytesPerPixel_ >= 3) {
        zeros_.assign(4 * width_, 0);
    } else {
        grey_.resize(width_ * size_t(bytesPerPixel_));
        greyAbove_.assign(grey_.size(), 0);
    }
}

bool TRowWriter::Write(const uint8_t *row)
{
    const uint8_t filter = row[0];
    if (filter > kLastFilter || Done())
        return false;
    uint8_t *out = bits_ + y_ * bytesPerLine_;
    if (bytesPerPixel_ >= 3) {
        uint8_t *above = y_ == 0 ? nullptr : out - bytesPerLine_;
        UnfilterPixels(filter, row + 1, above ? above : zeros_.data(), out, width_, bytesPerPixel_);
        // The row above has just served as input to the filter and no later row needs it. Turned
        // any earlier, it would predict red from blue.
        if (kBlueFirst && above)
            SwapRedAndBlue(above, width_);
        if (kBlueFirst && y_ + 1 == height_)
            SwapRedAndBlue(out, width_);
    } else {
        WriteGrey(filter, row + 1, out); // grey is the same in either order
    }
    ++y_;
    return true;
}

void TRowWriter::WriteGrey(uint8_t filter, const uint8_t *filtered, uint8_t *out)
{
    // The filter is reversed in place, so it works on a copy: the batch is read-only here.
    std::memcpy(grey_.data(), filtered, grey_.size());
    UnfilterBytes(filter, grey_.data(), greyAbove_.data(), grey_.size(), bytesPerPixel_);
    const bool alpha = bytesPerPixel_ == 2;
    for (size_t x = 0; x < width_; ++x, out += 4) {
        const uint8_t level = grey_[x * size_t(bytesPerPixel_)];
        out[0] = out[1] = out[2] = level;
        out[3] = alpha ? grey_[2 * x + 1] : 255;
    }
    // This row becomes the one above; the older buffer is overwritten by the next row's copy.
    grey_.swap(greyAbove_);
}

// A batch holds whole rows: at 3001 bytes a row, 131072 / 3001 gives 43 rows, or 129043 bytes. A
// row longer than kBatchBytes still gets a batch of one.
TRowHandOver::TRowHandOver(TRowWriter &writer, size_t rowSize, uint64_t totalBytes)
    : writer_(writer), rowSize_(rowSize),
      batchBytes_(std::max<size_t>(1, size_t(std::min<uint64_t>(kBatchBytes, totalBytes)) / rowSize) * rowSize)
{
    const bool worker = totalBytes >= kWorkerFrom;
    for (size_t i = 0; i < (worker ? kBatchCount : 1); ++i)
        batches_.push_back(std::make_unique<uint8_t[]>(batchBytes_ + kReadPast));
    rows_.assign(batches_.size(), 0);
    if (worker)
        worker_ = std::thread([this] { Work(); });
}

TRowHandOver::~TRowHandOver()
{
    if (!worker_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

uint8_t *TRowHandOver::FreeBatch()
{
    std::unique_lock<std::mutex> lock(lock_);
    // Without a worker both counters stay 0, so this never waits and gives batch 0 each time. With
    // one, filled_ 6 and written_ 2 means all four are taken.
    changed_.wait(lock, [this] { return filled_ - written_ < batches_.size() || failed_; });
    return failed_ ? nullptr : batches_[filled_ % batches_.size()].get();
}

void TRowHandOver::Filled(size_t rows)
{
    if (!worker_.joinable()) {
        rows_[0] = rows;
        failed_ = failed_ || !WriteBatch(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        rows_[filled_ % batches_.size()] = rows;
        ++filled_;
    }
    changed_.notify_all();
}

bool TRowHandOver::Finish()
{
    std::unique_lock<std::mutex> lock(lock_);
    changed_.wait(lock, [this] { return written_ == filled_; });
    return !failed_ && writer_.Done();
}

void TRowHandOver::Work()
{
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        changed_.wait(lock, [this] { return written_ < filled_ || stop_; });
        if (stop_)
            return;
        const size_t index = written_ % batches_.size();
        const bool skip = failed_; // after a failed row the rest need no writing
        // Written without the lock so that the inflater can go on filling. FreeBatch does not give
        // this batch out again until written_ has moved past it.
        lock.unlock();
        const bool fine = skip || WriteBatch(index);
        lock.lock();
        failed_ = failed_ || !fine;
        // Counted even after a failure, or Finish would wait for ever.
        ++written_;
        changed_.notify_all();
    }
}

bool TRowHandOver::WriteBatch(size_t index)
{
    const uint8_t *batch = batches_[index].get();
    for (size_t row = 0; row < rows_[index]; ++row)
        if (!writer_.Write(batch + row * rowSize_))
            return false;
    return true;
}

} // namespace glim::png
