// The tour's more-apps wall pictures: the wall sliding in while its page loads, the bundled page
// once loaded (and reordered), and the retry panel of a page that cannot be loaded. The page
// needs an X display (it is drawn by the web view's helper): without one the loaded page is not
// pictured, and the tour says so rather than name a retry panel "loaded".
#include <cstdlib>
#include <string>
#include <vector>

#include "data/GameSettings.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "screens/TitleScene.h"
#include "state/GameManager.h"
#include "ui/HouseWall.h"
#include "Tour.h"

namespace {

MoorLark::HouseWall* shownWall() {
    engine::Node* title = Tour::find("title");
    return title ? dynamic_cast<MoorLark::HouseWall*>(Tour::find("title wallScene")) : nullptr;
}

void openTitle() {
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(kTutorialDone);
    game->setIsPopShow(false);
    if (engine::Scene* scene = TitleScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// The loading look: the wall slid in before its page is asked for, so the picture never
// depends on how fast the page arrives.
void slideInLoading() {
    engine::Node* title = Tour::find("title");
    auto* wall = title ? MoorLark::HouseWall::create(title, MoorLark::HouseWall::kCategoryAction) : nullptr;
    if (!wall) return;
    wall->setName("tour_wall_loading");
    wall->setVisible(true);
    wall->setPosition({0, -wall->getBaseWinSize().height});
    wall->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(0.75f, {0, 0})));
}

void removeLoading() {
    if (engine::Node* wall = Tour::find("tour_wall_loading")) wall->removeFromParent();
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

void sayNoDisplay() {
    engine::log("tour wall: the page needs a display (the web view's helper draws it); wall-loaded is not pictured");
}

// A page that did not load in time is not pictured as loaded without a word.
void checkLoaded() {
    MoorLark::HouseWall* wall = shownWall();
    if (!wall || !wall->getIsPageLoaded()) engine::log("tour wall: the page did not load; wall-loaded shows the retry panel");
}

bool settled() {
    MoorLark::HouseWall* wall = shownWall();
    return wall && (wall->getIsPageLoaded() || wall->getChildByName("wallInner")->getChildByName("failed")->isVisible());
}

std::vector<TourEntry> entries() {
    using S = TourStep;
    const double entrance = 1.2, slide = 0.9;
    static std::string bundled;
    std::vector<TourEntry> list{
        {"wall-loading", {S::run(openTitle), S::wait(entrance), S::run(slideInLoading), S::wait(slide)}}};
    if (hasDisplay()) {
        list.push_back({"wall-loaded",
                        {S::run(removeLoading), S::wait(0.6), S::tap("title Button_1"), S::waitForReal(settled, 15),
                         S::wait(1.0), S::run(checkLoaded)}});
    } else {
        // Steps only: the wall is opened for the failed page's picture, and nothing is named loaded.
        sayNoDisplay();
        list.push_back({"", {S::run(removeLoading), S::wait(0.6), S::tap("title Button_1"), S::waitForReal(settled, 15)}});
    }
    list.push_back(
        {"wall-failed",
         {S::tap("title wallScene Button_1"), S::wait(slide), S::run([] {
              bundled = GameSettings::getInstance().wallUrl;
              GameSettings::getInstance().set("wall_url", "file:///nonexistent/pelto-wall.html");
          }),
          S::tap("title Button_1"), S::waitForReal(settled, 15), S::wait(slide),
          S::run([] { GameSettings::getInstance().set("wall_url", bundled); })}});
    return list;
}

TourGroup wallGroup(40, entries);

}  // namespace
