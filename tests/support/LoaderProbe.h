#pragma once
// What only tests ask of a picture loader: which state it is in, read under its
// lock as the loader itself reads it. The loader and the window name this struct
// their friend.
#include <mutex>

#include "viewer/ImageLoader.h"
#include "viewer/ViewerWindow.h"

namespace testsvc {

struct TLoaderProbe {
    using TState = glim::TImageLoader::TState;

    static TState State(const glim::TImageLoader &loader)
    {
        const std::lock_guard<std::mutex> lock(loader.lock_);
        return loader.state_;
    }
    static TState State(const glim::TViewerWindow &window) { return State(*window.loader_); }

    template <class T> static bool Busy(const T &loaderOrWindow) { return State(loaderOrWindow) != TState::Idle; }
};

using TLoaderState = TLoaderProbe::TState;

} // namespace testsvc
