#pragma once
// What only tests ask of a picture loader: which state it is in. The loader and the
// window name this struct their friend.
#include "viewer/ImageLoader.h"
#include "viewer/ViewerWindow.h"

namespace testsvc {

struct TLoaderProbe {
    using TState = glim::TImageLoader::TState;

    static TState State(const glim::TImageLoader &loader) { return loader.State(); }
    static TState State(const glim::TViewerWindow &window) { return State(*window.loader_); }

    template <class T> static bool Busy(const T &loaderOrWindow) { return State(loaderOrWindow) != TState::Idle; }
};

using TLoaderState = TLoaderProbe::TState;

} // namespace testsvc
