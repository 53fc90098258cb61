#pragma once
// Decodes a PNG while its bytes still arrive: the transfer feeds every piece it
// receives and tells the end; Decode, on the picture worker, turns the pieces into
// pixels as they come and returns once the transfer ended. Bytes that are no PNG,
// and a PNG libspng refuses, are left to the caller (the file decides).
#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace glim {

class TStreamingDecoder {
public:
    explicit TStreamingDecoder(int limitMB);
    TStreamingDecoder(const TStreamingDecoder &) = delete;
    TStreamingDecoder &operator=(const TStreamingDecoder &) = delete;

    // Called by the transfer with every piece of the body, in order.
    void Feed(const char *data, size_t size);

    enum class TState { Decoded, NotPng, Failed };
    struct TResult {
        TState State = TState::Failed;
        QImage Picture; // for Decoded
    };
    // The transfer ended: the body is whole (complete), or it failed or was cancelled.
    void End(bool complete);
    // Decodes the bytes as they arrive and returns, once the transfer ended, what it
    // made of them (Failed when the body was not whole). Once, on one thread.
    TResult Decode();
    // End, then Decode: for a body that was fed whole.
    TResult Finish(bool complete);

private:
    bool ReadExact(char *target, size_t size);
    TResult DecodeArriving();

    int limitMB_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<std::string> pieces_;
    size_t offset_ = 0;     // bytes of pieces_.front() already read
    bool ended_ = false;    // no more bytes come
    bool complete_ = false; // ... because the body was whole
    bool stopped_ = false;  // the decoder gave up: further bytes are not kept
};

} // namespace glim
