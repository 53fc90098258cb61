/*
 * Hands PNG bytes from a feeding thread to a decoding one through a queue of pieces guarded by one
 * mutex. Feed appends and End closes the queue, each waking the reader; Decode pulls exact byte
 * counts through ReadExact, which sleeps while the queue is empty. Even a result reached early is
 * held back until End has said whether the body was whole.
 */
#include "viewer/StreamingDecoder.h"

#include <algorithm>
#include <cstring>

#include "viewer/PngDecoder.h"

namespace glim {

TStreamingDecoder::TStreamingDecoder(int limitMB) : limitMB_(limitMB) {}

void TStreamingDecoder::Feed(const char *data, size_t size)
{
    if (size == 0)
        return;
    std::lock_guard<std::mutex> lock(lock_);
    if (stopped_ || ended_)
        return;
    pieces_.emplace_back(data, size);
    arrived_.notify_one();
}

void TStreamingDecoder::End(bool complete)
{
    const std::lock_guard<std::mutex> lock(lock_);
    ended_ = true;
    complete_ = complete;
    arrived_.notify_one();
}

TStreamingDecoder::TResult TStreamingDecoder::Finish(bool complete)
{
    End(complete);
    return Decode();
}

TStreamingDecoder::TResult TStreamingDecoder::Decode()
{
    TResult result = DecodeArriving();
    std::unique_lock<std::mutex> lock(lock_);
    stopped_ = true; // what still arrives is not kept
    pieces_.clear();
    // A NotPng result needs only 8 bytes, so the transfer may still be running here; waiting gives
    // up the lock, which lets Feed and End get in.
    arrived_.wait(lock, [this] { return ended_; });
    if (!complete_)
        return TResult{TState::Failed, QImage()};
    return result;
}

// Blocks until size bytes arrived; false when the body ended before (or failed).
bool TStreamingDecoder::ReadExact(char *target, size_t size)
{
    std::unique_lock<std::mutex> lock(lock_);
    while (size > 0) {
        arrived_.wait(lock, [this] { return !pieces_.empty() || ended_; });
        if (pieces_.empty() || (ended_ && !complete_))
            return false;
        const std::string &front = pieces_.front();
        // A request may span pieces or end inside one: with pieces of 5 and 10 bytes, a request
        // for 8 takes 5, drops that piece, takes 3 more and leaves offset_ at 3.
        const size_t take = std::min(size, front.size() - offset_);
        std::memcpy(target, front.data() + offset_, take);
        target += take;
        size -= take;
        offset_ += take;
        if (offset_ == front.size()) {
            pieces_.pop_front();
            offset_ = 0;
        }
    }
    return true;
}

TStreamingDecoder::TResult TStreamingDecoder::DecodeArriving()
{
    char signature[8];
    TResult result;
    if (!ReadExact(signature, sizeof signature)) {
        result.State = TState::Failed;
    } else if (!HasPngSignature(signature, sizeof signature)) {
        result.State = TState::NotPng;
    } else {
        size_t replayed = 0;
        const TPngReader read = [&](char *target, size_t size) {
            // The signature read above comes first.
            const size_t fromSignature = std::min(size, sizeof signature - replayed);
            // A first request for 12 bytes gets the 8 kept ones and 4 from the queue; once
            // replayed is 8, this copies nothing.
            std::memcpy(target, signature + replayed, fromSignature);
            replayed += fromSignature;
            return ReadExact(target + fromSignature, size - fromSignature);
        };
        result.Picture = DecodePng(read, limitMB_);
        result.State = result.Picture.isNull() ? TState::Failed : TState::Decoded;
    }
    return result;
}

} // namespace glim
