#pragma once
// Decodes a PNG while its bytes still arrive: the transfer feeds every piece it
// receives, a thread of the decoder's own turns them into pixels meanwhile, and
// Finish hands over the picture once the transfer ended. Bytes that are no PNG,
// and a PNG libspng refuses, are left to the caller (the file decides).
#include <QImage>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace glim {

class TStreamingDecoder {
public:
    explicit TStreamingDecoder(int limitMB);
    // Ends the decode (Finish(false)) when Finish was not called.
    ~TStreamingDecoder();
    TStreamingDecoder(const TStreamingDecoder &) = delete;
    TStreamingDecoder &operator=(const TStreamingDecoder &) = delete;

    // Called by the transfer with every piece of the body, in order.
    void Feed(const char *data, size_t size);

    enum class TState { Decoded, NotPng, Failed };
    struct TResult {
        TState State = TState::Failed;
        QImage Picture; // for Decoded
    };
    // The body is complete (complete) or the transfer failed or was cancelled: waits
    // for the decoder's thread and returns what it made of the bytes.
    TResult Finish(bool complete);

private:
    bool ReadExact(char *target, size_t size);
    void Run();

    int limitMB_;
    std::mutex lock_;
    std::condition_variable arrived_;
    std::deque<std::string> pieces_;
    size_t offset_ = 0;     // bytes of pieces_.front() already read
    bool ended_ = false;    // no more bytes come
    bool complete_ = false; // ... because the body was whole
    bool stopped_ = false;  // the decoder gave up: further bytes are not kept
    TResult result_;
    std::thread thread_;
    bool finished_ = false;
};

} // namespace glim
