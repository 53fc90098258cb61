#pragma once
// What the PNG decoder reads from. libspng copies bytes out (Copy); the fast path
// reads them in place (Next). A stream keeps what was read, so that when the fast
// path gives up half-way libspng can start over from the first byte (Replay).
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "viewer/PngDecoder.h"

namespace glim::png {

class TSource {
public:
    virtual ~TSource() = default;
    // Reads exactly size bytes into target; false when the bytes ended first.
    virtual bool Copy(char *target, size_t size) = 0;
    // The next size bytes, valid while the source lives; null when the bytes ended
    // first, or when a stream could not keep them for a start over.
    virtual const uint8_t *Next(size_t size) = 0;
    // The last eight bytes read: after libspng read the chunks before the pixel data,
    // the length and type of the first pixel-data chunk.
    const uint8_t *LastEight() const { return last_; }
    // A stream keeps at most this many bytes for a start over; a buffer has them all.
    virtual void SetKeepLimit(size_t) {}
    // Every byte read so far can be read again.
    virtual bool CanStartOver() const { return true; }

protected:
    void Remember(const uint8_t *bytes, size_t size);

private:
    uint8_t last_[8] = {};
};

// A whole file in memory: reads point into it.
class TBufferSource final : public TSource {
public:
    explicit TBufferSource(const QByteArray &bytes) : bytes_(bytes) {}
    bool Copy(char *target, size_t size) override;
    const uint8_t *Next(size_t size) override;

private:
    const QByteArray &bytes_;
    size_t at_ = 0;
};

// A stream whose bytes are kept while they stay within a limit.
class TKeptStream final : public TSource {
public:
    explicit TKeptStream(const TPngReader &read) : read_(read) {}
    bool Copy(char *target, size_t size) override;
    // Null rather than reading past the limit: the start over needs every byte.
    const uint8_t *Next(size_t size) override;
    // Bytes past the limit are not kept: libspng's reads then drop what was kept.
    void SetKeepLimit(size_t limit) override { limit_ = limit; }
    bool CanStartOver() const override { return replayable_; }
    // Gives the kept bytes again, then the rest of the stream.
    TPngReader Replay();

private:
    uint8_t *Reserve(size_t size);

    struct TBlock {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
        size_t used = 0;
    };
    const TPngReader &read_;
    std::vector<TBlock> kept_;
    size_t keptBytes_ = 0;
    size_t limit_ = size_t(1) << 20;
    bool replayable_ = true;
};

} // namespace glim::png
