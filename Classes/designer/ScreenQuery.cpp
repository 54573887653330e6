/*
 * Answers questions about the running scene by walking its node tree afresh at each call, so
 * nothing is kept between frames. The lookups by name rest on visible(), while the stage questions
 * combine the scene's state with what GameManager holds.
 */
#include "designer/ScreenQuery.h"

#include <sstream>

#include "designer/StageDriver.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/PageView.h"
#include "gameplay/GameScene.h"
#include "screens/StageSelectScene.h"
#include "state/GameManager.h"

namespace ScreenQuery {
namespace {

bool shownOnScreen(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// Depth first, in child order: the first visible node of that name.
engine::Node* firstVisible(engine::Node* from, const std::string& name) {
    // A match deep below an early child wins over a later sibling. The parents are checked again
    // for each match, because a hidden node's children are searched too.
    for (engine::Node* child : from->getChildren()) {
        if (child->getName() == name && shownOnScreen(child)) return child;
        if (engine::Node* found = firstVisible(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

engine::Node* visible(const std::string& path) {
    engine::Node* node = engine::Director::getInstance()->getRunningScene();
    // Only the first match of each name is followed: if the first "clear" has no btn_next below
    // it, a second "clear" is not tried. A path without names gives the running scene itself.
    std::istringstream names(path);
    std::string name;
    while (node && names >> name) node = firstVisible(node, name);
    return node;
}

engine::Vec2 middleOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool onScreen(const char* screenName) { return GameManager::sharedGameManager()->getScreenName() == screenName; }

StageSelectScene* stageSelect() { return dynamic_cast<StageSelectScene*>(visible("stage_select")); }

engine::Node* cellOf(int stageNumber) {
    StageSelectScene* select = stageSelect();
    if (!select || !select->getPageView()) return nullptr;
    // Goes through the pages directly, so a button's own visibility is not asked; only the stage
    // select has to be visible.
    for (engine::ui::Widget* page : select->getPageView()->getPages())
        for (engine::Node* cell : page->getChildren())
            if (engine::Node* button = cell->getChildByName("btn_S"); button && button->getTag() == stageNumber)
                return button;
    return nullptr;
}

GameScene* stage() { return StageDriver::findGameScene(); }

bool playing(int stageNumber, bool event) {
    GameScene* scene = stage();
    GameManager* game = GameManager::sharedGameManager();
    // The number alone is not enough, hence the event flag is compared too.
    return scene && !scene->isEnded() && game->getStageNumber() == stageNumber && game->getIsEventStage() == event;
}

engine::Node* hostPanelButton() {
    if (engine::Node* close = visible("ad_interstitial_close")) return close;
    return visible("host_message_ok");
}

}  // namespace ScreenQuery
