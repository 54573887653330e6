/*
 * Shows the reward message and heart count, both filled in once by init(); show() and hide() only
 * run the animations. A popup already made therefore keeps its number even if the adReward
 * parameter changes later.
 */
#include "ui/PopupRewardHeart.h"

#include "data/StringUtil.h"
#include "state/GameManager.h"

PopupRewardHeart* PopupRewardHeart::create() { return engine::createWithInit<PopupRewardHeart>(); }

PopupRewardHeart::PopupRewardHeart() : PopupBase("res/POP_reward_heart.csb", "pop_in", "pop_out") {}

bool PopupRewardHeart::init() {
    if (!loadLayout()) return true;
    setText("Text_12", m_game->getWord("popupTextRewardMovie"));
    setText("heart_text", MLUtil::StringUtil::zeroPadNumber(m_game->getParameterInt("adReward", 0, 0, 999), 2));
    registerButton(kCloseKey, "//btn_close", [this] { hide(); });
    return true;
}

void PopupRewardHeart::show() { showWith(m_showName, {kCloseKey}); }

void PopupRewardHeart::hide() {
    hideWith(m_hideName, nullptr);
    runOnHide();
}
