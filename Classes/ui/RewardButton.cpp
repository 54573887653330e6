/*
 * Sets up the button group from a single availability check: it plays the matching look, enables
 * or disables both buttons, then either writes the minutes left or starts the bubbles. The state
 * is read just once, so init() has to be called again to show a change. Nodes the layout lacks are
 * skipped.
 */
#include "ui/RewardButton.h"

#include <string>

#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "state/AdstirUtil.h"
#include "ui/SceneNodes.h"

void RewardButton::init(engine::Node* node, bool small) {
    if (!node) return;
    bool enabled = MLUtil::AdstirUtil::getAdstirEnable();
    if (auto* timeline = engine::CSLoader::createTimeline("res/reward.csb")) {
        // State and size make the name: available and small plays "on_S", cooling down and large
        // plays "off_L".
        node->runAction(timeline);
        timeline->play(std::string(enabled ? "on_" : "off_") + (small ? "S" : "L"), false);
    }
    // Both buttons are set in either size, since `small` only chooses the animation.
    setEnabled(node, "btn_reward", enabled);
    setEnabled(node, "btn_reward2", enabled);
    if (!enabled) {
        int minutes = MLUtil::AdstirUtil::getAdstirRemainTime();
        setMinutes(node, "Clear_btm_reward4_9", minutes);
        setMinutes(node, "Clear_btm_reward3_8", minutes);
        return;
    }
    startBubbles(node);
}

void RewardButton::setEnabled(engine::Node* node, const char* name, bool enabled) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(SceneNodes::childAt(node, name));
    if (widget) widget->setEnabled(enabled);
}

void RewardButton::setMinutes(engine::Node* node, const char* group, int minutes) {
    auto* text = dynamic_cast<engine::ui::Text*>(SceneNodes::childAt(node, std::string(group) + "/Text_time"));
    if (!text) return;
    text->setString(std::to_string(minutes));
    text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
}

void RewardButton::startBubbles(engine::Node* node) {
    for (const char* name : {"btn_reward", "btn_reward2"}) {
        engine::Node* pop = SceneNodes::childAt(node, std::string(name) + "/clear_reward_pop");
        // Created inside the loop because a running action has one target, so each bubble needs
        // its own timeline.
        auto* timeline = pop ? engine::CSLoader::createTimeline("res/clear_btm_reward.csb") : nullptr;
        if (!timeline) continue;
        pop->runAction(timeline);
        timeline->play("reward_pop", true);
    }
}
