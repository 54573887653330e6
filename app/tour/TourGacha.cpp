// The tour's collection pictures: the character list (new, locked and owned cells), the large
// view of an evolved character, the gacha lever, a draw mid-way, the result of a draw that
// evolves its character, and its share panel with the screenshot. Cells and buttons are tapped
// and the lever pulled as a player's finger would; only the player's collection is set up.
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "screens/CharaSelectScene.h"
#include "screens/GachaScene.h"
#include "state/GameManager.h"
#include "Tour.h"

namespace {

/// A player past the tutorial with a collection: two copies of Pipi (one more evolves her),
/// Lulu new from the gacha, and Lulu Night already evolved.
void prepareCollection() {
    GameManager* game = GameManager::sharedGameManager();
    game->resetTutorialProgress(kTutorialDone);
    game->setHeart(40);
    game->setIsTutorialGacha(false);
    game->setIsDailyShare(true);
    game->setIsVerifiedTimeCorrect(true);
    game->userCharacters.clear();
    game->userCharacters[1] = UserCharacter{1, false, 2, false};
    game->userCharacters[4] = UserCharacter{4, true, 3, false};
    game->userCharacters[5] = UserCharacter{5, false, 1, false};
    game->userCharacters[7] = UserCharacter{7, true, 1, false};
    game->setCurrentCharaId(1);
    // The tour's draw is Pipi's third copy: a pool of her alone.
    game->editMaster().gachaPool.clear();
    game->editMaster().gachaPool.add(1, 1);
}

TourStep open(engine::Scene* (*create)()) {
    return TourStep::run([create] {
        if (engine::Scene* scene = create()) engine::Director::getInstance()->replaceScene(scene);
    });
}

CharaSelectScene* charaSelect() { return dynamic_cast<CharaSelectScene*>(Tour::find("chara_select")); }

/// A tap on the cell of `charaId`, where the player sees it.
TourStep tapCell(int charaId) {
    auto touch = std::make_shared<engine::RefPtr<engine::Touch>>();
    auto begin = [charaId, touch] {
        CharaSelectScene* select = charaSelect();
        engine::Node* cell = select ? select->getCell(charaId) : nullptr;
        engine::Node* button = cell ? cell->getChildByName("btn_C") : nullptr;
        if (!button) return;
        engine::Size size = button->getContentSize();
        *touch = engine::Touch::create(901, button->convertToWorldSpace({size.width / 2, size.height / 2}));
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Began, touch->get());
    };
    auto end = [touch] {
        if (!*touch) return;
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Ended, touch->get());
        touch->reset();
    };
    return {begin, [](int n) { return n >= 1; }, end};
}

void dispatch(engine::EventTouch::EventCode code, engine::Touch* touch) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(code, touch);
}

// A finger still on the lever after its step (the picture shows the lever held down).
engine::RefPtr<engine::Touch> s_heldTouch;

/// The finger on the lever's knob, pulled `down` units over `frames` frames; released at the
/// end when `release`, else held until the next pull lets it go.
TourStep pullLever(float down, int frames, bool release) {
    auto touch = std::make_shared<engine::RefPtr<engine::Touch>>();
    auto start = std::make_shared<engine::Vec2>();
    auto begin = [touch, start] {
        if (s_heldTouch) {
            dispatch(engine::EventTouch::EventCode::Cancelled, s_heldTouch.get());
            s_heldTouch.reset();
        }
        auto* gacha = dynamic_cast<GachaScene*>(Tour::find("gacha"));
        engine::Node* knob = gacha ? gacha->getKnob() : nullptr;
        if (!knob || !knob->getParent()) return;
        *start = knob->getParent()->convertToWorldSpace(knob->getPosition());
        *touch = engine::Touch::create(902, *start);
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Began, touch->get());
    };
    auto step = [touch, start, down, frames](int n) {
        if (!*touch) return true;
        float t = n >= frames ? 1.0f : static_cast<float>(n) / static_cast<float>(frames);
        (*touch)->moveTo({start->x, start->y - down * t});
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchEvent(engine::EventTouch::EventCode::Moved, touch->get());
        return n >= frames;
    };
    auto end = [touch, release] {
        if (!*touch) return;
        if (!release) {
            s_heldTouch = std::move(*touch);
            return;
        }
        dispatch(engine::EventTouch::EventCode::Ended, touch->get());
        touch->reset();
    };
    return {begin, step, end};
}

std::vector<TourEntry> gachaEntries() {
    using S = TourStep;
    const double entrance = 1.2, popIn = 0.6;
    return {
        {"chara-list", {S::run(prepareCollection), open(CharaSelectScene::createScene), S::wait(entrance)}},
        {"chara-large-view", {tapCell(5), S::wait(popIn)}},
        {"gacha-lever", {S::tap("chara_select btn_gacha"), S::wait(1.5), pullLever(300, 20, false)}},
        {"gacha-drawing", {pullLever(420, 12, true), S::wait(1.1)}},
        {"gacha-result-evolution", {S::waitFor([] {
                                        auto* gacha = dynamic_cast<GachaScene*>(Tour::find("gacha"));
                                        return gacha && gacha->getPhase() == GachaScene::kPhaseResult;
                                    }, 10), S::wait(7.0)}},
        {"gacha-share", {S::tap("gacha btn_camera"), S::wait(1.0)}},
        {"", {S::tap("gacha btn_close"), S::wait(0.8)}},
    };
}

TourGroup gachaGroup(30, gachaEntries);

}  // namespace
