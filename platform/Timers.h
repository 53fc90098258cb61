#pragma once
// Message-loop timers never fire faster than the desktop's minimum timer period:
// a shorter interval is raised to it (as SetTimer does with USER_TIMER_MINIMUM), so
// animations paced by ticks last as long as they were designed to.
#include <algorithm>

namespace plat {

constexpr int kMinTimerInterval = 10;

constexpr int TimerInterval(int requested) { return std::max(requested, kMinTimerInterval); }

} // namespace plat
