// SIGINT and SIGTERM ask the running app to quit at its next frame. When that quit has not
// finished within a grace period (a frame that does not end, a long teardown), or a second signal
// comes, the watchdog ends the process there and then — never inside a QuitGuard (a save's
// commit), which it waits for a few seconds at most. One lives for each Application::run().
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace engine {

class QuitWatchdog {
public:
    static constexpr std::chrono::milliseconds kGrace{1500};
    static constexpr std::chrono::milliseconds kGuardLimit{5000};

    /// Installs the handlers and starts watching.
    QuitWatchdog();
    /// The quit finished: stops watching and gives the signals back their default action.
    ~QuitWatchdog();
    QuitWatchdog(const QuitWatchdog&) = delete;
    QuitWatchdog& operator=(const QuitWatchdog&) = delete;

    /// A signal asked for the quit.
    static bool quitRequested();

private:
    void watch();
    void endNow();

    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

}  // namespace engine
