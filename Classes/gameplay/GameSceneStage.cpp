// The game scene's stage: whether the current stage can start at all, and building its walls,
// markers and objects from the checked map (the rest of the scene is in GameScene.cpp).
#include "gameplay/GameScene.h"

#include "data/StageDocument.h"
#include "engine/core/Log.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Fire.h"
#include "gameplay/Fugu.h"
#include "gameplay/GameObject.h"
#include "gameplay/Gear.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerObject.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "gameplay/Wall.h"
#include "native/CommonNativeBridge.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
// Lifts map y values to layer y values: a marker at map y 100 is stored at 282. Before and after
// markers both carry it, so it cancels out when linkMotions subtracts one from the other.
constexpr float kStageBottom = 182;
}  // namespace

std::string GameScene::currentStageText() {
    return s_stageOverride.empty() ? GameManager::sharedGameManager()->getCurrentStageTmx() : s_stageOverride;
}

bool GameScene::canStartCurrentStage() {
    GameManager* game = GameManager::sharedGameManager();
    std::string tmx = currentStageText();
    // Starts as the no-map case, so an empty text goes straight to the refusal without being read.
    // For other texts getPlayProblem replaces it, and an empty answer means the stage can be
    // played.
    std::string problem = "there is no map for it";
    if (!tmx.empty()) problem = StageDocument::read(tmx, game->getStageNumber(), true).getPlayProblem();
    if (problem.empty()) return true;
    // Why, object by object.
    if (!tmx.empty()) StageDocument::read(tmx, game->getStageNumber());
    // Played as it is it would be cleared at once and pay, or never be won: the player stays
    // where the tap came from, and nothing is recorded.
    engine::log("stage %d: %s; the stage does not start", game->getStageNumber(), problem.c_str());
    NativeExt::CommonNativeBridge::showMsgBox("ステージを読み込めませんでした。");
    return false;
}

Vec2 GameScene::markerOf(std::map<int, Vec2>& markers, int id) {
    // An id without a marker gets a default entry inserted rather than failing, which is why the
    // map is taken by non-const reference.
    return markers[id];
}

// The order matters. Polygons come first, because createToggle searches m_walls and linkMotions
// needs both marker maps. linkMotions comes last, so that a limit a toggle has put on a wall is
// also copied to the objects moving with that wall. onLoaded runs even when the map could not be
// read.
void GameScene::loadTiledData(const std::string& tmx, const std::function<void()>& onLoaded) {
    StageDocument document = StageDocument::read(tmx, m_game->getStageNumber());
    if (!document.isReadable())
        engine::log("stage %d: the map could not be read; the stage is empty", m_game->getStageNumber());
    for (const engine::ValueMap& polygon : document.getPolygons())
        addLoadedPolygon(polygon);
    for (engine::ValueMap dict : document.getObjects())
        addLoadedObject(dict["type"].asString(), dict);
    linkMotions();
    if (onLoaded) onLoaded();
}

void GameScene::addLoadedPolygon(const engine::ValueMap& dict) {
    Vec2 marker(dict["x"].asInt(), dict["y"].asInt() + kStageBottom);
    // An "after" polygon only marks where a motion ends and makes no wall. A "before" polygon
    // marks the start and is a wall as well. If an id repeats, the later marker replaces the
    // earlier one.
    if (dict.contains("after")) {
        m_afterPositions[dict["after"].asInt()] = marker;
        return;
    }
    if (dict.contains("before")) m_beforePositions[dict["before"].asInt()] = marker;
    createWall(dict);
}

void GameScene::addLoadedObject(const std::string& type, engine::ValueMap& dict) {
    using Factory = GameObject* (GameScene::*)(const engine::ValueMap&);
    // Built once, on the first call. Player is handled apart because createPlayer returns
    // PlayerObject*, and a pointer to it would not convert to Factory.
    static const std::map<std::string, Factory> kFactories = {
        {"Girl", &GameScene::createGirl}, {"Obstacle", &GameScene::createObstacle},
        {"Box", &GameScene::createBox},   {"Toggle", &GameScene::createToggle},
        {"Gear", &GameScene::createGear}, {"Star", &GameScene::createStar},
        {"Bomb", &GameScene::createBomb}, {"Fire", &GameScene::createFire},
        {"Fugu", &GameScene::createFugu},
    };
    GameObject* object = nullptr;
    if (type == "Player") {
        object = createPlayer(dict);
    } else if (auto it = kFactories.find(type); it != kFactories.end()) {
        // Unknown kinds never get here: the map's reading named and skipped them.
        object = (this->*(it->second))(dict);
    }
    // The list holds plain pointers; the layer keeps the objects alive as its children. A factory
    // that returned null adds nothing.
    if (object) m_objects.push_back(object);
}

void GameScene::linkMotions() {
    for (Wall* wall : m_walls) {
        // Move id 0 means the wall stays still. A moving wall with event id 0 starts at once; with
        // another event id it is given its end point but not started here.
        if (wall->getMoveId() == 0) continue;
        wall->setAfterPos(markerOf(m_afterPositions, wall->getMoveId()));
        if (wall->getEventId() == 0) wall->runEvent();
    }
    for (GameObject* object : m_objects) {
        // An object takes its motion settings from the wall with the same move id. There is no
        // break, so if several walls share the id, the last one wins.
        for (Wall* wall : m_walls) {
            if (object->getMoveId() == 0 || object->getMoveId() != wall->getMoveId()) continue;
            // Drops the fraction: a wall time of 2.7 gives the object 2.
            object->setTime(static_cast<float>(static_cast<int>(wall->getTime())));
            object->setLimit(wall->getLimit());
            object->setBack(wall->getBack());
            object->setIsLoop(wall->getIsLoop());
            object->setEventId(wall->getEventId());
        }
        if (object->getMoveId() == 0) continue;
        Vec2 after = markerOf(m_afterPositions, object->getMoveId());
        Vec2 before = markerOf(m_beforePositions, object->getMoveId());
        Vec2 at = object->getPosition();
        // The object is shifted by the same offset as its markers, not sent to the marker itself.
        // With before (100, 282) and after (160, 282), an object at (110, 300) ends at (170, 300).
        object->setAfterPos(Vec2(at.x + after.x - before.x, at.y + after.y - before.y));
        // Must follow the copying above, since the event id tested here may be the wall's.
        if (object->getEventId() == 0) object->runEvent();
    }
}

Wall* GameScene::createWall(const engine::ValueMap& dict) {
    Wall* wall = Wall::create();
    if (!wall) return nullptr;
    wall->setWallInfo(dict);
    m_walls.push_back(wall);
    // Draw order in the layer: walls 1, most objects 2, girls 3, player 4.
    addChild(wall, 1);
    return wall;
}

PlayerObject* GameScene::createPlayer(const engine::ValueMap& dict) {
    float x = dict["x"].asFloat(), y = dict["y"].asFloat();
    PlayerObject* player = PlayerObject::create();
    if (!player) return nullptr;
    m_player = player;
    player->setPlayerInfo(dict);
    // Map position (100, 50) becomes (116, 264): 16 across, and 182 + 32 up.
    player->setPosition(x + 16, y + kStageBottom + 32);
    // The last arrow that clears the stage wins over running out of arrows.
    player->setGameOverCallback([this](PlayerObject*) {
        onGameClear();
        onGameFailed();
    });
    addChild(player, 4);
    player->prepareArrow();
    return player;
}

GameObject* GameScene::createGirl(const engine::ValueMap& dict) {
    GirlObject* girl = GirlObject::create();
    if (!girl) return nullptr;
    // Numbers follow creation order, so the order of girls in the map decides which of them
    // hitGirlNumbers refers to. With 2 in that list, the second girl created gets onHit before she
    // joins the layer.
    girl->setCreateNumber(m_girlCounter++);
    girl->setGirlInfo(dict);
    girl->setOnDestroyCallback([this](GirlObject*) { onGameFailed(); });
    for (int number : m_game->hitGirlNumbers) {
        if (girl->getCreateNumber() >= 1 && girl->getCreateNumber() == number) girl->onHit();
    }
    addChild(girl, 3);
    m_game->stageGirls.push_back(girl->getId());
    return girl;
}

// Accepts null so that the short factories can pass on a failed create unchecked.
void GameScene::addObject(GameObject* object, int z) {
    if (object) addChild(object, z);
}

GameObject* GameScene::createObstacle(const engine::ValueMap& dict) {
    Obstacle* obstacle = Obstacle::create();
    if (obstacle) obstacle->setObjInfo(dict);
    addObject(obstacle, 2);
    return obstacle;
}

GameObject* GameScene::createBox(const engine::ValueMap& dict) {
    Box* box = Box::create();
    if (box) box->setObjInfo(dict);
    addObject(box, 2);
    return box;
}

GameObject* GameScene::createToggle(const engine::ValueMap& dict) {
    Toggle* toggle = Toggle::create();
    if (!toggle) return nullptr;
    toggle->setObjInfo(dict);
    addObject(toggle, 2);
    // Only the first wall whose event id equals the toggle's trigger id is considered. A toggle
    // limit of 5 replaces that wall's limit; one of 0.1 or less leaves the wall's own.
    for (Wall* wall : m_walls) {
        if (wall->getEventId() != toggle->getTriggerId()) continue;
        if (toggle->getLimit() > 0.1f) wall->setLimit(toggle->getLimit());
        break;
    }
    return toggle;
}

GameObject* GameScene::createGear(const engine::ValueMap& dict) {
    Gear* gear = Gear::create();
    if (gear) gear->setObjInfo(dict);
    addObject(gear, 2);
    return gear;
}

GameObject* GameScene::createStar(const engine::ValueMap& dict) {
    Star* star = Star::create();
    if (star) star->setObjInfo(dict);
    addObject(star, 2);
    return star;
}

GameObject* GameScene::createBomb(const engine::ValueMap& dict) {
    Bomb* bomb = Bomb::create();
    if (bomb) bomb->setObjInfo(dict);
    addObject(bomb, 2);
    return bomb;
}

GameObject* GameScene::createFire(const engine::ValueMap& dict) {
    Fire* fire = Fire::create();
    if (fire) fire->setObjInfo(dict);
    addObject(fire, 2);
    return fire;
}

// Reached only through the kFactories table, like the other short factories; a new kind needs an
// entry there, or addLoadedObject creates nothing for it.
GameObject* GameScene::createFugu(const engine::ValueMap& dict) {
    Fugu* fugu = Fugu::create();
    if (fugu) fugu->setObjInfo(dict);
    addObject(fugu, 2);
    return fugu;
}
