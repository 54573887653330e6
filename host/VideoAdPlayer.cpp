// The video's worker thread: start, play, report, wait for the viewer.
#include "VideoAdPlayer.h"

#include <algorithm>

#include "HostCallbacks.h"

namespace host {

namespace {
constexpr int kStart = 102, kFinished = 104, kReward = 105, kRewardCanceled = 106;
}

VideoAdPlayer::~VideoAdPlayer() {
    {
        // The flag is set under the mutex so the worker can't miss it between testing its
        // condition and going to sleep. The join must follow, since the worker uses this object's
        // members.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abort = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

bool VideoAdPlayer::start(double seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_phase != Phase::Idle) return false;
    // The last worker has reported everything and is about to end.
    lock.unlock();
    // Assigning to a thread that is still joinable would terminate the program, hence the join. It
    // runs unlocked because the old worker may still be inside its 104 callback, and a handler
    // there that asks for the phase needs the mutex.
    if (m_worker.joinable()) m_worker.join();
    lock.lock();
    m_phase = Phase::Playing;
    m_skip = m_close = false;
    m_length = std::max(0.0, seconds);
    m_started = std::chrono::steady_clock::now();
    m_worker = std::thread(&VideoAdPlayer::run, this, m_length);
    return true;
}

void VideoAdPlayer::run(double seconds) {
    // Callbacks are made without holding the mutex, so a handler can query the player. This one
    // may run before start() has returned.
    cbAd(kStart);
    std::unique_lock<std::mutex> lock(m_mutex);
    auto end = m_started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
    // Wakes at the deadline, on a skip or on destruction; the condition filters out spurious
    // wakeups. The deadline counts from m_started, so time spent in the 102 callback is part of
    // the playback.
    m_wake.wait_until(lock, end, [this] { return m_skip || m_abort; });
    if (m_abort) return;
    if (m_skip) {
        lock.unlock();
        cbAd(kRewardCanceled);
        finish();
        return;
    }
    // Set before 105 is reported, so close() is already accepted during that callback. m_close
    // remembers it, and the wait below then returns at once.
    m_phase = Phase::Ended;
    lock.unlock();
    cbAd(kReward);
    lock.lock();
    m_wake.wait(lock, [this] { return m_close || m_abort; });
    if (m_abort) return;
    lock.unlock();
    finish();
}

// The viewer is back in the game: the video is over.
void VideoAdPlayer::finish() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Idle comes before 104, so a handler of that report already sees the video as over.
        m_phase = Phase::Idle;
    }
    cbAd(kFinished);
}

void VideoAdPlayer::skip() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Outside playback a skip is ignored, so it can't cancel a reward once the phase is Ended.
        if (m_phase != Phase::Playing) return;
        m_skip = true;
    }
    m_wake.notify_all();
}

void VideoAdPlayer::close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_phase != Phase::Ended) return;
        m_close = true;
    }
    m_wake.notify_all();
}

VideoAdPlayer::Phase VideoAdPlayer::phase() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_phase;
}

double VideoAdPlayer::remaining() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_phase != Phase::Playing) return 0;
    std::chrono::duration<double> played = std::chrono::steady_clock::now() - m_started;
    return std::max(0.0, m_length - played.count());
}

double VideoAdPlayer::progress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_phase == Phase::Idle) return 0;
    // A zero length counts as complete, which also keeps the division below from dividing by zero.
    if (m_phase == Phase::Ended || m_length <= 0) return 1;
    std::chrono::duration<double> played = std::chrono::steady_clock::now() - m_started;
    // Capped because the clock can pass the end before the worker changes the phase. With length
    // 10, 2.5 seconds played gives 0.25.
    return std::min(1.0, played.count() / m_length);
}

}  // namespace host
