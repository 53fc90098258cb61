#pragma once
#include <atomic>
#include <memory>

namespace plat {

// A cancel flag that transfers and jobs on other threads watch; whoever started
// them sets it. Shared, so it outlives whatever still looks at it.
using TCancelFlag = std::shared_ptr<std::atomic<bool>>;

inline TCancelFlag NewCancelFlag(bool set = false)
{
    return std::make_shared<std::atomic<bool>>(set);
}

} // namespace plat
