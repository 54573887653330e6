// AdstirLark: one screen's controller of the rewarded video. It starts a video and hears the
// host's seven video events; the newest AdstirLark is the only one that hears them. A finished
// video pays its hearts (once per video, even when the screen that asked for it is gone) and then
// runs the completion kept by that request. The music and effects come back whatever the end:
// finished, failed to start, cancelled, or never reported.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/RefPtr.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine

class AdstirLark {
public:
    /// Seconds the host may take to start a video, then to end it, before the sound comes back.
    static constexpr float kStartTimeout = 20.0f;
    static constexpr float kEndTimeout = 180.0f;

    AdstirLark();
    ~AdstirLark();
    AdstirLark(const AdstirLark&) = delete;
    AdstirLark& operator=(const AdstirLark&) = delete;

    /// Keeps the completion (replacing an earlier one) and asks for a video.
    void showVideo(std::function<void()> completion);
    /// Mutes the music and effects and asks the host for the video.
    void showAdstirVideo();
    void customEventHandler(engine::EventCustom* event);
    /// The reward step (main thread): sound back, cool-down, hearts, then the completion (only
    /// when the hearts were stored).
    void noticeVideoResult();

    /// The sound volumes of the player's settings (what a video's end restores).
    static void restoreVolumes();

private:
    void onFinished();
    static bool grantReward();
    static void armWatchdog(float seconds);
    static void disarmWatchdog();

    std::function<void()> m_completion;
    std::vector<engine::RefPtr<engine::EventListenerCustom>> m_listeners;
    // Cleared on destruction: a reward step posted earlier then skips the completion only.
    std::shared_ptr<AdstirLark*> m_self = std::make_shared<AdstirLark*>(this);
};
