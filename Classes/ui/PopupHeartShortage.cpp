#include "ui/PopupHeartShortage.h"

#include "data/StringUtil.h"
#include "engine/ui/Text.h"
#include "state/GameManager.h"
#include "ui/RewardButton.h"

PopupHeartShortage* PopupHeartShortage::create() { return engine::createWithInit<PopupHeartShortage>(); }

PopupHeartShortage::PopupHeartShortage() : PopupBase("res/POP_gacha.csb", "pop_in", "pop_out") {}

bool PopupHeartShortage::init() {
    // Without its layout the popup still exists; it just has nothing to show.
    if (!loadLayout()) return true;
    updateHeartText();
    RewardButton::init(m_popAnim ? m_popAnim->getChildByName("reward_node") : nullptr, false);
    registerButton(kCloseKey, "//btn_close", [this] { hide(); });
    registerButton(kRewardKey, "//btn_reward", [this] { pushReward(); });
    return true;
}

void PopupHeartShortage::show() {
    // Kept for reuse: the video may have been watched since, so its button shows the cool-down.
    if (m_popAnim) RewardButton::init(m_popAnim->getChildByName("reward_node"), false);
    updateHeartText();
    showWith(m_showName, {kCloseKey});
}

// The same number as the screen's counter under it (which stops at 999).
void PopupHeartShortage::updateHeartText() {
    engine::Node* heartNo = m_popAnim ? m_popAnim->getChildByName("heart_no") : nullptr;
    auto* text = heartNo ? dynamic_cast<engine::ui::Text*>(heartNo->getChildByName("heart_text")) : nullptr;
    if (text) text->setString(MLUtil::StringUtil::zeroPadNumber(m_game->getShowHeart(), 2));
}

void PopupHeartShortage::hide() {
    hideWith(m_hideName, nullptr);
    runOnHide();
}

void PopupHeartShortage::pushReward() {
    hide();
    if (m_onTapReward) m_onTapReward();
}
