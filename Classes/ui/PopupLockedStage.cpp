/*
 * Tells the player why a stage is closed, then takes itself out of the scene. show() sets the text
 * before the animation starts, and hide() queues the removal once the hide animation has ended.
 */
#include "ui/PopupLockedStage.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "state/GameManager.h"

PopupLockedStage* PopupLockedStage::create() { return engine::createWithInit<PopupLockedStage>(); }

PopupLockedStage::PopupLockedStage() : PopupBase("res/POP_stage_CL.csb", "pop_in", "pop_out") {}

bool PopupLockedStage::init() {
    if (!loadLayout()) return true;
    registerButton(kCloseKey, "//btn_close", [this] { hide(); });
    return true;
}

std::string PopupLockedStage::messageFor(int type) const {
    // Any type other than kNoRelease gets the counting message; a required count of 3 puts
    // "あと3ステージクリアで" on its first line.
    if (type == kNoRelease) return m_game->getWord("popupStageLockedNoRelease");
    return "あと" + std::to_string(m_game->getRequireClearCount()) + "ステージクリアで\n新ステージ解放！";
}

void PopupLockedStage::show(int type) {
    setText("Text_1", messageFor(type));
    showWith(m_showName, {kCloseKey});
}

void PopupLockedStage::hide() {
    hideWith(m_hideName, [this] {
        // Removed after the frame: the timeline that called us runs on our own layout.
        engine::Director::getInstance()->getScheduler()->runOnMainThread(
            [self = engine::RefPtr<PopupLockedStage>(this)] { self->removeFromParent(); });
    });
}
