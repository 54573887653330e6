/*
 * Puts a node named by kName into the running scene and opens popups as its children. get() finds
 * or adds that node, so callers fetch it anew after a scene change. The popups made for one use
 * are created, named so that the tour's steps can find them, added to the host and only then
 * shown. The heart shortage goes through m_hearts instead, which the constructor binds once to
 * this host.
 */
#include "tour/TourPopupHost.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "ui/PopupLockedStage.h"
#include "ui/PopupPush.h"
#include "ui/PopupShare.h"

namespace {
// Above the screen, below the host's own overlay.
constexpr int kZOrder = 1000;

// Lets null through, so a failed create() can be named within the caller's if condition and is
// skipped there.
template <typename P>
P* named(P* popup, const char* name) {
    if (popup) popup->setName(name);
    return popup;
}
}  // namespace

TourPopupHost* TourPopupHost::get() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // A replaced scene takes its host with it: the new one has no such child and gets a fresh
    // host.
    if (auto* host = dynamic_cast<TourPopupHost*>(scene->getChildByName(kName))) return host;
    auto* host = engine::createWithInit<TourPopupHost>();
    host->setName(kName);
    scene->addChild(host, kZOrder);
    return host;
}

TourPopupHost::TourPopupHost() {
    // No counter of its own to redraw after the reward.
    m_hearts.attach(this, 0, nullptr);
    m_hearts.setShortagePopupName("tour_heart_shortage");
    m_hearts.setRewardPopupName("tour_reward_heart");
}

void TourPopupHost::openHeartShortage() { m_hearts.showShortage(); }

void TourPopupHost::openLockedStage(int type) {
    if (auto* popup = named(PopupLockedStage::create(), "tour_locked_stage")) {
        addChild(popup);
        popup->show(type);
    }
}

void TourPopupHost::openPush() {
    if (auto* popup = named(PopupPush::create(), "tour_push")) {
        addChild(popup);
        popup->show();
    }
}

void TourPopupHost::openShare(int shareMode) {
    if (auto* popup = named(PopupShare::create(), "tour_share")) {
        addChild(popup);
        popup->show(shareMode);
    }
}

void TourPopupHost::openShareWithPicture(const std::string& fileName, int charaId) {
    if (auto* popup = named(PopupShare::create(PopupShare::kWithScreenshot), "tour_share_picture")) {
        addChild(popup);
        popup->setCharaId(charaId);
        popup->show(fileName, 2);
    }
}
