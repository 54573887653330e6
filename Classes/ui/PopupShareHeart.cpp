/*
 * Fills the reward popup once in init(), then plays one of three pairs of show and hide
 * animations. show() stores the place, and hide() builds its animation name from that same field,
 * so both come from one set.
 */
#include "ui/PopupShareHeart.h"

#include "data/StringUtil.h"
#include "state/GameManager.h"

PopupShareHeart* PopupShareHeart::create() { return engine::createWithInit<PopupShareHeart>(); }

PopupShareHeart::PopupShareHeart() : PopupBase("res/POP_share_heart.csb", "in", "out") {}

bool PopupShareHeart::init() {
    if (!loadLayout()) return true;
    setText("Text_12", m_game->getWord("popupTextRewardShare"));
    setText("heart_text", MLUtil::StringUtil::zeroPadNumber(m_game->getParameterInt("shareReward", 0, 0, 999), 2));
    registerButton(kCloseKey, "//btn_close", [this] { hide(); });
    return true;
}

// The two numberings differ: mode 0 gives kPlaceClear (1), 2 gives kPlaceGacha (2) and anything
// else kPlaceGame (0), so convert a mode before calling show().
PopupShareHeart::SharePlace PopupShareHeart::placeForMode(int shareMode) {
    if (shareMode == 0) return kPlaceClear;
    return shareMode == 2 ? kPlaceGacha : kPlaceGame;
}

std::string PopupShareHeart::prefix() const {
    return std::string("share_") + (m_place == kPlaceClear ? "clear_" : m_place == kPlaceGacha ? "gacha_" : "game_");
}

void PopupShareHeart::show(int place) {
    m_place = place;
    showWith(prefix() + m_showName, {kCloseKey});
}

void PopupShareHeart::hide() {
    hideWith(prefix() + m_hideName, nullptr);
    runOnHide();
}
