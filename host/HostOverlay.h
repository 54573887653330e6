// HostOverlay: draws the desktop host's panels over the running scene — the maker's own app cards
// where a phone shows its adverts (PromoCards), message boxes, the native text field and the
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
    /// Frames an interstitial is in sight before it takes touches (half a second).
    static constexpr uint64_t kInterstitialGraceFrames = 30;

    HostOverlay(HostPanels& panels, VideoAdPlayer& video);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    /// The panels changed: rebuild in the next update.
    void markDirty() { m_dirty = true; }
    /// Per frame: follows the running scene, rebuilds when needed, runs the video countdown.
    void update();
    /// Notes whether the text field still has the keyboard (the typed text is in the panels
    /// already: every key goes there at once).
    void pullText();
    /// The longest text the field takes (bytes of UTF-8).
    static constexpr size_t kMaxText = 2000;
    engine::Node* getRoot() const { return m_root; }
    /// The `adverts` setting: off hides every advert slot (the video the player asks for stays).
    static void setAdvertsShown(bool shown);

private:
    void rebuild(engine::Scene* scene);
    void detach();
    static bool& advertsShown();
    void addAdverts();
    void addTextField();
    void onTyped(int type);
    void showText();
    void addInterstitial();
    void armInterstitial();
    void addMessageBox();
    void addVideo();
    void tickVideo();

    HostPanels& m_panels;
    VideoAdPlayer& m_video;
    engine::Node* m_root = nullptr;
    // Only catches the keyboard: the field's own line drops line breaks, so the text lives in
    // the panels and is shown by m_text.
    engine::ui::TextField* m_field = nullptr;
    engine::Label* m_text = nullptr;
    engine::Label* m_videoCountdown = nullptr;
    engine::DrawNode* m_videoBar = nullptr;
    VideoAdPlayer::Phase m_lastPhase = VideoAdPlayer::Phase::Idle;
    bool m_dirty = true;
    uint64_t m_interstitialSince = 0;  // the frame the interstitial came into sight, 0 when hidden
};

}  // namespace host
