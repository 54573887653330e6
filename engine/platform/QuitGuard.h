// Marks work that a forced quit must not cut in two, such as a save's commit: the quit watchdog
// waits (a few seconds at most) until no guard is held before it ends the process.
#pragma once

#include <chrono>

namespace engine {

class QuitGuard {
public:
    QuitGuard();
    ~QuitGuard();
    QuitGuard(const QuitGuard&) = delete;
    QuitGuard& operator=(const QuitGuard&) = delete;

    /// True once no guard is held, false when `limit` passed first.
    static bool waitUntilNoneHeld(std::chrono::milliseconds limit);
};

}  // namespace engine
