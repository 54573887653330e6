// VideoAdPlayer: the desktop's rewarded "video". A worker thread plays it for a few seconds and
// reports its progress through cbAd from that thread, as phone video kits do:
//   102 started; then 105 (watched to the end) and 104 once the viewer closes it,
//   or 106 and 104 when the viewer skips it.
// The overlay in the window reads the phase and calls skip() / close().
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace host {

class VideoAdPlayer {
public:
    enum class Phase { Idle, Playing, Ended };

    VideoAdPlayer() = default;
    /// Stops a video under way without reporting anything more, and joins the worker.
    ~VideoAdPlayer();
    VideoAdPlayer(const VideoAdPlayer&) = delete;
    VideoAdPlayer& operator=(const VideoAdPlayer&) = delete;

    /// Starts a video of that length. False when one is already under way.
    bool start(double seconds);
    /// During playback: stop early (106, 104).
    void skip();
    /// After the end: close (104).
    void close();

    Phase phase() const;
    /// Seconds of playback left (0 once ended).
    double remaining() const;
    /// 0 … 1 of the playback done.
    double progress() const;

private:
    void run(double seconds);
    void finish();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_worker;
    Phase m_phase = Phase::Idle;
    bool m_skip = false, m_close = false, m_abort = false;
    double m_length = 0;
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace host
