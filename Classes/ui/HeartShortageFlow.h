// HeartShortageFlow: how a screen short of hearts gets more. The shortage popup (made on first
// need and kept, so each showing counts the hearts afresh) offers the rewarded video; the screen's
// own video button plays it too. Once the video has paid and saved its hearts, a PopupRewardHeart
// announces them and the screen redraws what shows hearts. The screen owns the flow, so the
// video's controller lives as long as the screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "ui/AdstirLark.h"

namespace engine {
class Node;
}
class PopupHeartShortage;

class HeartShortageFlow {
public:
    /// host: the screen both popups are added to (at `z`); onRewarded: its redraw after a reward.
    void attach(engine::Node* host, int z, std::function<void()> onRewarded);
    /// Names the popups get under the screen (none by default).
    void setShortagePopupName(std::string name) { m_shortageName = std::move(name); }
    void setRewardPopupName(std::string name) { m_rewardName = std::move(name); }

    void showShortage();
    void playVideo();
    /// The video has paid: the reward popup, then the screen's redraw.
    void onRewarded();
    /// The kept shortage popup, null before its first showing (or once it was destroyed).
    PopupHeartShortage* getShortage() const { return m_shortage.get(); }

private:
    void showRewardPopup();

    AdstirLark m_video;
    engine::Node* m_host = nullptr;
    int m_z = 0;
    std::function<void()> m_onRewarded;
    std::string m_shortageName, m_rewardName;
    engine::WeakRef<PopupHeartShortage> m_shortage;
};
