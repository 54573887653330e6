// ShareReward: the daily share reward both share panels pay after a share: once a day, after the
// tutorial, announced by a PopupShareHeart on the panel.
#pragma once

#include <functional>

class PopupShareHeart;
namespace engine {
class Node;
}

class ShareReward {
public:
    /// Name of the announcement under its panel.
    static constexpr const char* kName = "popup_share_heart";
    /// Whether today's reward is due now (tutorial done and the daily share available).
    static bool isDue();
    /// Uses up the day's share, adds the hearts and shows the announcement on `panel`.
    static PopupShareHeart* pay(engine::Node* panel, int shareMode, std::function<void()> onHide);
};
