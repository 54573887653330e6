// PopupHeartShortage: not enough hearts; offers the rewarded video. Kept by its scene for reuse:
// each showing counts the hearts afresh.
#pragma once

#include "ui/PopupBase.h"

class PopupHeartShortage : public PopupBase {
public:
    static constexpr int kRewardKey = 1;

    static PopupHeartShortage* create();
    PopupHeartShortage();
    bool init() override;

    void setOnTapReward(std::function<void()> action) { m_onTapReward = std::move(action); }
    void show();
    void hide();
    void pushReward();

private:
    void updateHeartText();
    std::function<void()> m_onTapReward;
};
