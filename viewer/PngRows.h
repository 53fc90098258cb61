#pragma once
// From inflated PNG rows to pixels: the writer reverses each row's filter into the
// picture, and the hand-over passes batches of rows from the inflating thread to a
// worker thread that runs the writer, so that inflating and reversing (each about
// half of the work) overlap on two cores.
#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "viewer/PngFilters.h"

namespace glim::png {

// The formats the rows are written in (see kBlueFirst); a picture with alpha is then
// premultiplied.
constexpr QImage::Format kOpaqueFormat = kBlueFirst ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
constexpr QImage::Format kAlphaFormat = kBlueFirst ? QImage::Format_ARGB32 : QImage::Format_RGBA8888;

// What the fast path needs of the file's header.
struct TLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 0; // 0 grey, 2 RGB, 4 grey with alpha, 6 RGBA
};

int BytesPerPixel(uint8_t colourType);
// Bytes of one inflated row: a filter byte and the pixels.
size_t RowSize(const TLayout &layout);

// Reverses the filters of inflated rows into the picture (kOpaqueFormat or
// kAlphaFormat), top to bottom.
class TRowWriter {
public:
    TRowWriter(QImage &image, const TLayout &layout);
    // row: the filter byte and the pixels, with one readable byte after them. False
    // for a filter that is no PNG filter or a row past the last.
    bool Write(const uint8_t *row);
    bool Done() const { return y_ == height_; }

private:
    void WriteGrey(uint8_t filter, const uint8_t *filtered, uint8_t *out);

    uint8_t *bits_;
    size_t bytesPerLine_;
    size_t width_;
    uint32_t height_;
    int bytesPerPixel_;
    uint32_t y_ = 0;
    std::vector<uint8_t> zeros_; // the row above the first
    // Grey rows are reversed as they are stored, then spread to four bytes a pixel.
    std::vector<uint8_t> grey_, greyAbove_;
};

// Batches of whole rows, filled by the inflater and written by the writer: on a
// worker thread for a large picture, at once for a small one (a thread would cost
// more than it saves).
class TRowHandOver {
public:
    TRowHandOver(TRowWriter &writer, size_t rowSize, uint64_t totalBytes);
    // Stops the worker, whatever it still has.
    ~TRowHandOver();
    TRowHandOver(const TRowHandOver &) = delete;
    TRowHandOver &operator=(const TRowHandOver &) = delete;

    // Room for this many bytes (whole rows) plus one readable byte after them.
    size_t BatchBytes() const { return batchBytes_; }
    // A batch to fill; waits for the worker to free one. Null once a row failed.
    uint8_t *FreeBatch();
    // The batch FreeBatch gave, filled with rows, goes to the writer.
    void Filled(size_t rows);
    // Waits until every row handed over is written; true when all were fine and
    // they were the picture's last.
    bool Finish();

private:
    void Work();
    bool WriteBatch(size_t index);

    TRowWriter &writer_;
    size_t rowSize_;
    size_t batchBytes_;
    std::vector<std::unique_ptr<uint8_t[]>> batches_;
    std::vector<size_t> rows_; // of each batch
    // Batches go round: the inflater fills batch filled_ % count, the worker writes
    // batch written_ % count.
    size_t filled_ = 0;
    size_t written_ = 0;
    bool failed_ = false;
    bool stop_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::thread worker_;
};

} // namespace glim::png
