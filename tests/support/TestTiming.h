#pragma once
// Time in tests: upper bounds on elapsed wall-clock time, and a wait that lets no
// event through.
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace testsvc {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define GLIMMORA_TESTS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define GLIMMORA_TESTS_SANITIZED 1
#endif
#endif

#if defined(GLIMMORA_TESTS_SANITIZED)
// The sanitizers run everything several times slower: TLS, decoding, painting.
constexpr qint64 kWallClockScale = 4;
#else
constexpr qint64 kWallClockScale = 1;
#endif

// An upper bound on elapsed time, in milliseconds, that holds in this build: ms in a
// plain build, more under a sanitizer. Lower bounds are never scaled.
constexpr qint64 WallClockBound(qint64 ms)
{
    return ms * kWallClockScale;
}

// Polls cond without processing events, so nothing queued for this thread (a
// worker's hand-over) is delivered meanwhile; false when it does not hold within
// timeoutMs.
inline bool WaitWithoutEvents(const std::function<bool()> &cond, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > timeoutMs)
            return cond();
        QThread::msleep(1);
    }
    return true;
}

} // namespace testsvc
