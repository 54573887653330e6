/*
 * Tells whether the daily share reward is due and pays it. pay() does not repeat the test, so
 * callers must ask isDue() first.
 */
#include "ui/ShareReward.h"

#include "state/GameManager.h"
#include "state/ShareUtil.h"
#include "ui/PopupShareHeart.h"

bool ShareReward::isDue() {
    GameManager* game = GameManager::sharedGameManager();
    return game->getTutorialProgress() == kTutorialDone && MLUtil::ShareUtil::getDailyShare();
}

PopupShareHeart* ShareReward::pay(engine::Node* panel, int shareMode, std::function<void()> onHide) {
    // From here on isDue() is false, so a second share result pays nothing.
    MLUtil::ShareUtil::setDailyShare(false);
    PopupShareHeart* heart = PopupShareHeart::create();
    if (heart) {
        heart->setName(kName);
        heart->setOnHide(std::move(onHide));
        panel->addChild(heart);
        heart->show(PopupShareHeart::placeForMode(shareMode));
    }
    // Outside the test on `heart`: the hearts are added even when no popup was created.
    GameManager* game = GameManager::sharedGameManager();
    // Saved with the next save, like the rest of the player's data.
    game->gainHearts(game->getParameter("shareReward"));
    return heart;
}
