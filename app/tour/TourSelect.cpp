// The tour's title and stage select pictures: the title and its settings, the stage pages 1
// and 2, the event page and its reward list, the two locked-stage popups, and the tutorial form
// a new player sees. Buttons are tapped as a player would; only the not-released popup, which
// no shipped stage can reach, is opened directly.
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "native/CommonNativeBridge.h"
#include "screens/StageSelectScene.h"
#include "screens/TitleScene.h"
#include "state/GameManager.h"
#include "ui/PopupLockedStage.h"
#include "Tour.h"

namespace {

/// A player with `cleared` stages and `hearts`; `tutorialDone` false makes a new player.
void preparePlayer(int cleared, int hearts, bool tutorialDone) {
    // A text field an earlier picture left up does not belong to these screens.
    NativeExt::CommonNativeBridge::setTextFieldVisible(false);
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(tutorialDone ? kTutorialDone : kTutorialNone);
    game->setHeart(hearts);
    game->setIsEventStage(false);
    game->setIsNewestStageShow(false);
    game->setPageNumber(0);
    for (auto& [id, record] : game->userStages)
        record.id = 0;
    for (int id = 1; id <= cleared; ++id)
        game->userStages[id] = UserStage{id, false};
}

TourStep open(engine::Scene* (*create)()) {
    return TourStep::run([create] {
        if (engine::Scene* scene = create()) engine::Director::getInstance()->replaceScene(scene);
    });
}

StageSelectScene* stageSelect() {
    return dynamic_cast<StageSelectScene*>(Tour::find("stage_select"));
}

/// What a tap on a cell past the newest unlocked stage does.
void tapLockedCell() {
    StageSelectScene* select = stageSelect();
    if (!select || !select->getPageView()) return;
    int locked = GameManager::sharedGameManager()->getNewestUnlockStage() + 1;
    for (engine::ui::Widget* page : select->getPageView()->getPages()) {
        for (engine::Node* cell : page->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Widget*>(cell->getChildByName("btn_S"));
            if (button && button->getTag() == locked)
                select->pushStageEnd(button, engine::ui::Widget::TouchEventType::ENDED);
        }
    }
}

void showNotReleased() {
    StageSelectScene* select = stageSelect();
    PopupLockedStage* popup = select ? PopupLockedStage::create() : nullptr;
    if (!popup) return;
    popup->setName("popup_locked_stage");
    select->addChild(popup);
    popup->show(PopupLockedStage::kNoRelease);
}

std::vector<TourEntry> titleEntries() {
    using S = TourStep;
    const double popIn = 0.6, popOut = 0.8, entrance = 1.2;
    return {
        {"title", {S::run([] { preparePlayer(3, 12, true); }), open(TitleScene::createScene), S::wait(entrance)}},
        {"title-settings", {S::tap("title btn_attribute"), S::wait(popIn)}},
        {"title-settings-off", {S::tap("title_settings pop_BGM_on_off"), S::wait(popIn)}},
        {"stage-select",
         {S::tap("title_settings btn_close"), S::wait(popOut), S::run([] { preparePlayer(20, 12, true); }),
          open(StageSelectScene::createScene), S::wait(entrance)}},
        {"stage-select-page-2", {S::tap("stage_select btn_next"), S::wait(popIn)}},
        {"stage-select-locked", {S::run(tapLockedCell), S::wait(popIn)}},
        {"stage-select-not-released",
         {S::tap("popup_locked_stage btn_close"), S::wait(popOut), S::run(showNotReleased), S::wait(popIn)}},
        {"stage-select-event",
         {S::tap("popup_locked_stage btn_close"), S::wait(popOut), S::tap("stage_select btn_Change_event"),
          S::wait(popIn)}},
        {"stage-select-ranking-reward", {S::tap("stage_select btn_rd"), S::wait(popIn)}},
        {"stage-select-tutorial",
         {S::tap("stage_select_ranking_reward btn_close"), S::wait(popOut), S::run([] { preparePlayer(0, 0, false); }),
          open(StageSelectScene::createScene), S::wait(1.5)}},
    };
}

TourGroup titleGroup(20, titleEntries);

}  // namespace
