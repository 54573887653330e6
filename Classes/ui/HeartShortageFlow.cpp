/*
 * Both ways to the video, the shortage popup's tap and the screen's own call, meet in playVideo,
 * whose completion goes through onRewarded to the reward popup and the redraw.
 */
#include "ui/HeartShortageFlow.h"

#include "ui/PopupHeartShortage.h"
#include "ui/PopupRewardHeart.h"

void HeartShortageFlow::attach(engine::Node* host, int z, std::function<void()> onRewarded) {
    m_host = host;
    m_z = z;
    m_onRewarded = std::move(onRewarded);
}

void HeartShortageFlow::showShortage() {
    if (!m_host) return;
    // Also true once the popup was destroyed: the weak reference then reads null and a new one is
    // made.
    if (!m_shortage) {
        PopupHeartShortage* popup = PopupHeartShortage::create();
        if (!popup) return;
        if (!m_shortageName.empty()) popup->setName(m_shortageName);
        popup->setOnTapReward([this] { playVideo(); });
        m_host->addChild(popup, m_z);
        m_shortage.reset(popup);
    }
    m_shortage.get()->show();
}

void HeartShortageFlow::playVideo() {
    m_video.showVideo([this] { onRewarded(); });
}

void HeartShortageFlow::onRewarded() {
    showRewardPopup();
    // Runs even when no reward popup could be shown.
    if (m_onRewarded) m_onRewarded();
}

void HeartShortageFlow::showRewardPopup() {
    if (!m_host) return;
    PopupRewardHeart* popup = PopupRewardHeart::create();
    if (!popup) return;
    if (!m_rewardName.empty()) popup->setName(m_rewardName);
    m_host->addChild(popup, m_z);
    popup->show();
}
