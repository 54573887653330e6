// HostOverlay: draws the desktop host's panels over the running scene — clearly marked advert
// placeholders where a phone shows its adverts, message boxes, the native text field and the
// rewarded-video screen. It is rebuilt from HostPanels whenever they change or the scene is
// replaced, so it always sits on top of whatever scene runs. Main thread only.
#pragma once

#include "HostPanels.h"
#include "VideoAdPlayer.h"

namespace engine {
class Node;
class Scene;
class Label;
class DrawNode;
namespace ui {
class TextField;
}
}  // namespace engine

namespace host {

class HostOverlay {
public:
    /// Above every game node.
    static constexpr int kZOrder = 1 << 20;
    /// Name of the overlay's root node in the running scene.
    static constexpr const char* kRootName = "host_overlay";

    HostOverlay(HostPanels& panels, VideoAdPlayer& video);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    /// The panels changed: rebuild in the next update.
    void markDirty() { m_dirty = true; }
    /// Per frame: follows the running scene, rebuilds when needed, runs the video countdown.
    void update();
    /// Copies what was typed into the live text field back into the panels.
    void pullText();
    engine::Node* getRoot() const { return m_root; }

private:
    void rebuild(engine::Scene* scene);
    void detach();
    void addAdverts();
    void addTextField();
    void addInterstitial();
    void addMessageBox();
    void addVideo();
    void tickVideo();

    HostPanels& m_panels;
    VideoAdPlayer& m_video;
    engine::Node* m_root = nullptr;
    engine::ui::TextField* m_field = nullptr;
    engine::Label* m_videoCountdown = nullptr;
    engine::DrawNode* m_videoBar = nullptr;
    VideoAdPlayer::Phase m_lastPhase = VideoAdPlayer::Phase::Idle;
    bool m_dirty = true;
};

}  // namespace host
