/*
 * Hands out the bytes of a buffer or a stream, copied or in place, and remembers the last eight.
 * The stream source reads into blocks that stay where they are while kept, even as the list of
 * blocks grows, and Replay gives those bytes again before going on with the stream.
 */
#include "viewer/PngSources.h"

#include <algorithm>
#include <cstring>

namespace glim::png {

namespace {

// Kept bytes are stored in blocks of this size (or one block for a larger read).
constexpr size_t kBlockSize = size_t(256) << 10;

} // namespace

void TSource::Remember(const uint8_t *bytes, size_t size)
{
    // After a read of 3 bytes the 5 newest old ones move to the front and the 3 follow them; a
    // read of 8 or more replaces all.
    const size_t fresh = std::min(size, sizeof last_);
    std::memmove(last_, last_ + fresh, sizeof last_ - fresh);
    std::memcpy(last_ + sizeof last_ - fresh, bytes + size - fresh, fresh);
}

bool TBufferSource::Copy(char *target, size_t size)
{
    const uint8_t *bytes = Next(size);
    if (bytes)
        std::memcpy(target, bytes, size);
    return bytes != nullptr;
}

const uint8_t *TBufferSource::Next(size_t size)
{
    // Compared by subtraction, as at_ + size could overflow; at_ never passes the end.
    if (size > size_t(bytes_.size()) - at_) {
        at_ = size_t(bytes_.size());
        return nullptr;
    }
    const auto *bytes = reinterpret_cast<const uint8_t *>(bytes_.constData()) + at_;
    at_ += size;
    Remember(bytes, size);
    return bytes;
}

uint8_t *TKeptStream::Reserve(size_t size)
{
    // A request must lie in one piece, so the rest of a block too small for it stays unused.
    if (kept_.empty() || kept_.back().size - kept_.back().used < size) {
        const size_t blockSize = std::max(size, kBlockSize);
        kept_.push_back(TBlock{.bytes = std::make_unique_for_overwrite<uint8_t[]>(blockSize), .size = blockSize});
    }
    return kept_.back().bytes.get() + kept_.back().used;
}

bool TKeptStream::Copy(char *target, size_t size)
{
    if (replayable_ && keptBytes_ + size > limit_) {
        replayable_ = false;
        kept_.clear();
    }
    if (!replayable_) {
        if (!read_(target, size))
            return false;
        Remember(reinterpret_cast<const uint8_t *>(target), size);
        return true;
    }
    const uint8_t *bytes = Next(size);
    if (bytes)
        std::memcpy(target, bytes, size);
    return bytes != nullptr;
}

const uint8_t *TKeptStream::Next(size_t size)
{
    if (!replayable_ || keptBytes_ + size > limit_)
        return nullptr;
    uint8_t *bytes = Reserve(size);
    if (!read_(reinterpret_cast<char *>(bytes), size))
        return nullptr; // the stream ended: nothing after this can succeed
    // Counted only after a full read, so Replay never gives bytes that were not filled in.
    kept_.back().used += size;
    keptBytes_ += size;
    Remember(bytes, size);
    return bytes;
}

TPngReader TKeptStream::Replay()
{
    size_t block = 0, offset = 0;
    return [this, block, offset](char *target, size_t size) mutable {
        while (size > 0 && block < kept_.size()) {
            const TBlock &from = kept_[block];
            const size_t take = std::min(size, from.used - offset);
            std::memcpy(target, from.bytes.get() + offset, take);
            target += take;
            size -= take;
            offset += take;
            if (offset == from.used) {
                ++block;
                offset = 0;
            }
        }
        // With 10 kept bytes left, a read of 16 takes those 10 and then the last 6 from the
        // stream.
        return size == 0 || read_(target, size);
    };
}

} // namespace glim::png
