#include "viewer/PngFastPath.h"

#include <QtEndian>

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace glim::png {

namespace {

constexpr char kPixelDataType[4] = {'I', 'D', 'A', 'T'};
constexpr char kEndType[4] = {'I', 'E', 'N', 'D'};
// Chunks longer than this are no PNG.
constexpr uint32_t kLongestChunk = 0x7FFFFFFFu;
// Pixel data is read and inflated in pieces of at most this size.
constexpr uint32_t kPieceSize = 64u << 10;

bool HasAlpha(uint8_t colourType)
{
    return colourType == 4 || colourType == 6;
}

// The CRC of a chunk covers its type and data. ISA-L's is the same CRC as zlib's,
// about ten times as fast.
uint32_t Crc(uint32_t crc, const uint8_t *data, size_t size)
{
    return crc32_gzip_refl(crc, data, size);
}

uint32_t TypeCrc(const char (&type)[4])
{
    return Crc(0, reinterpret_cast<const uint8_t *>(type), 4);
}

// The zlib stream of the pixel data, inflated with ISA-L into batches of whole rows
// for the writer.
class TPixelInflater {
public:
    TPixelInflater(const TLayout &layout, TRowWriter &writer);
    // The next piece of the stream; false when it is broken, runs on past the
    // picture, the piece comes after the stream's end, or a row failed.
    bool Feed(const uint8_t *data, size_t size);
    // The stream ended, checksum right, exactly after the picture's last row, and
    // every row was written.
    bool Finish() { return ended_ && produced_ == expected_ && rows_.Finish(); }

private:
    // Where the next inflated bytes go: the batch being filled, or once the picture
    // is complete one spare byte that shows a stream running on.
    bool Target(uint8_t *&target, uint32_t &space);
    void Account(uint32_t made);

    std::unique_ptr<inflate_state> state_ = std::make_unique<inflate_state>();
    size_t rowSize_;
    uint64_t expected_;
    TRowHandOver rows_;
    uint64_t produced_ = 0;
    uint8_t *batch_ = nullptr;
    size_t filled_ = 0; // bytes of batch_
    uint8_t spare_ = 0;
    bool ended_ = false;
};

TPixelInflater::TPixelInflater(const TLayout &layout, TRowWriter &writer)
    : rowSize_(RowSize(layout)), expected_(FilteredSize(layout)), rows_(writer, rowSize_, expected_)
{
    isal_inflate_init(state_.get());
    state_->crc_flag = ISAL_ZLIB; // checks the zlib header and the Adler-32 at the end
}

bool TPixelInflater::Target(uint8_t *&target, uint32_t &space)
{
    if (produced_ == expected_) {
        target = &spare_;
        space = 1;
        return true;
    }
    if (!batch_) {
        batch_ = rows_.FreeBatch();
        filled_ = 0;
        if (!batch_)
            return false; // a row failed
    }
    target = batch_ + filled_;
    space = uint32_t(std::min<uint64_t>(rows_.BatchBytes() - filled_, expected_ - produced_));
    return true;
}

void TPixelInflater::Account(uint32_t made)
{
    if (produced_ == expected_) {
        produced_ += made; // past the picture
        return;
    }
    filled_ += made;
    produced_ += made;
    if (filled_ == rows_.BatchBytes() || produced_ == expected_) {
        rows_.Filled(filled_ / rowSize_);
        batch_ = nullptr;
    }
}

bool TPixelInflater::Feed(const uint8_t *data, size_t size)
{
    if (ended_)
        return false;
    state_->next_in = const_cast<uint8_t *>(data);
    state_->avail_in = uint32_t(size);
    for (;;) {
        uint8_t *target = nullptr;
        uint32_t space = 0;
        if (!Target(target, space))
            return false;
        const uint32_t before = state_->avail_in;
        state_->next_out = target;
        state_->avail_out = space;
        if (isal_inflate(state_.get()) != ISAL_DECOMP_OK)
            return false;
        const uint32_t made = space - state_->avail_out;
        Account(made);
        if (produced_ > expected_)
            return false;
        if (state_->block_state == ISAL_BLOCK_FINISH) {
            ended_ = true;
            // Bytes after the stream's end, taken in or not, are no clean file.
            return state_->avail_in == 0 && state_->read_in_length < 8;
        }
        if (state_->avail_in == 0 && made < space)
            return true; // wants the next piece
        if (made == 0 && state_->avail_in == before)
            return false; // no progress
    }
}

// Feeds the consecutive pixel-data chunks to the inflater, checking each chunk's CRC;
// returns the header of the chunk after them, or null.
const uint8_t *ReadPixelData(TSource &source, TPixelInflater &inflater, uint32_t length)
{
    for (;;) {
        // Empty and overlong chunks are rare enough to leave to libspng.
        if (length == 0 || length > kLongestChunk)
            return nullptr;
        uint32_t crc = TypeCrc(kPixelDataType);
        for (uint32_t left = length; left > 0;) {
            const uint32_t size = std::min(left, kPieceSize);
            const uint8_t *piece = source.Next(size);
            if (!piece || !inflater.Feed(piece, size))
                return nullptr;
            crc = Crc(crc, piece, size);
            left -= size;
        }
        const uint8_t *trailer = source.Next(12); // this chunk's CRC, the next chunk's header
        if (!trailer || qFromBigEndian<quint32>(trailer) != crc)
            return nullptr;
        if (std::memcmp(trailer + 8, kPixelDataType, 4) != 0)
            return trailer + 4;
        length = qFromBigEndian<quint32>(trailer + 4);
    }
}

// The end chunk right after the pixel data; any other chunk there is left to libspng.
bool ReadEnd(TSource &source, const uint8_t *header)
{
    if (qFromBigEndian<quint32>(header) != 0 || std::memcmp(header + 4, kEndType, 4) != 0)
        return false;
    const uint8_t *crc = source.Next(4);
    return crc && qFromBigEndian<quint32>(crc) == TypeCrc(kEndType);
}

} // namespace

bool FastPathTakes(uint8_t colourType, uint8_t bitDepth, uint8_t interlace)
{
    return bitDepth == 8 && interlace == 0 &&
           (colourType == 0 || colourType == 2 || colourType == 4 || colourType == 6);
}

uint64_t FilteredSize(const TLayout &layout)
{
    return uint64_t(layout.height) * RowSize(layout);
}

QImage DecodePixelData(TSource &source, const TLayout &layout, uint32_t firstLength)
{
    const bool alpha = HasAlpha(layout.colourType);
    QImage image(int(layout.width), int(layout.height), alpha ? kAlphaFormat : kOpaqueFormat);
    if (image.isNull())
        return QImage();
    TRowWriter writer(image, layout);
    TPixelInflater inflater(layout, writer);
    const uint8_t *next = ReadPixelData(source, inflater, firstLength);
    if (!next || !inflater.Finish() || !ReadEnd(source, next))
        return QImage();
    if (alpha)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace glim::png
