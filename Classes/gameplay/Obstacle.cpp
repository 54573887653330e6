/*
 * Puts up a figure chosen by kind from the game manager's table, with its body and area colours,
 * and changes the picture in its speech bubble each time play is called. setObjInfo does the
 * building in one pass: look up, place, load the layout, attach the body, then dress the figure
 * and bubble. It has to run before play, which does nothing without a layout and lines. m_info
 * carries the index of the current line from play to the callback that shows it.
 */
#include "gameplay/Obstacle.h"

#include "data/StringUtil.h"
#include "engine/core/Log.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/plist/Value.h"
#include "engine/plist/ValueMap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "gameplay/PhysicsShapeCache.h"
#include "state/GameManager.h"

using engine::Vec2;

namespace {
constexpr float kCell = 32.0f;
constexpr int kMaxCells = 100;
constexpr float kBubbleScale = 0.5f;

// These kinds get 10 back in placeAt, which cancels the 10 taken off there for the others.
bool isRaisedKind(const std::string& csbName) { return csbName == "gimmick_H1" || csbName == "gimmick_H2"; }

}  // namespace

Obstacle* Obstacle::create() { return engine::createWithInit<Obstacle>(); }

bool Obstacle::init() {
    // Only the kind: the other base fields stay zero, so an obstacle never moves by script.
    setCategory(Category::Obstacle);
    return true;
}

// Refusal is told by an empty ObstacleInfo: setObjInfo sees the empty csbName and builds nothing.
// An unknown key ends the same way but without a log line.
ObstacleInfo Obstacle::lookUpInfo(const std::string& key) {
    const auto& jammers = GameManager::sharedGameManager()->getJammers();
    auto it = jammers.find(key);
    if (it == jammers.end()) return ObstacleInfo();
    const ObstacleInfo& info = it->second;
    // Downloaded names pick layouts and pictures under res/, never a path out of it.
    bool plain = MLUtil::StringUtil::isPlainName(info.csbName) && MLUtil::StringUtil::isPlainName(info.imageName) && MLUtil::StringUtil::isPlainName(info.plistName);
    // One bad line name is enough to refuse the whole obstacle, not just that line.
    for (const std::string& serif : info.serifs) plain = plain && MLUtil::StringUtil::isPlainName(serif);
    if (!plain) {
        engine::log("obstacle \"%s\": a layout or picture name is not a plain name; the obstacle is left out",
                    key.c_str());
        return ObstacleInfo();
    }
    // The size in cells places the figure: a downloaded size beyond any screen is no obstacle's.
    if (info.width < 0 || info.height < 0 || info.width > kMaxCells || info.height > kMaxCells) {
        engine::log("obstacle \"%s\": its size %d x %d is out of range; the obstacle is left out", key.c_str(),
                    info.width, info.height);
        return ObstacleInfo();
    }
    // Returned by value, so each obstacle moves its own index on and the manager's table stays as
    // it was.
    return info;
}

int Obstacle::areaColor() {
    auto* manager = GameManager::sharedGameManager();
    return manager->getAreaColorId(manager->getStageNumber());
}

void Obstacle::setObjInfo(const engine::ValueMap& dict) {
    const float x = dict["x"].asFloat();
    const float y = dict["y"].asFloat();
    m_info = lookUpInfo(dict["obsType"].asString());
    // Leaves before the position, the tiled id or a child is set.
    if (m_info.csbName.empty()) return;
    placeAt(x, y);
    m_layout = engine::CSLoader::createNode("res/" + m_info.csbName + ".csb");
    if (!m_layout) return;
    addChild(m_layout);
    setTiledId(dict["tiledId"].asInt());
    if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName(m_info.csbName)) {
        m_layout->setPhysicsBody(body);
        body->setTag(getTiledId());
    }
    recolorFigure();
    if (!m_info.serifs.empty()) initBubble();
}

void Obstacle::placeAt(float x, float y) {
    const float raise = isRaisedKind(m_info.csbName) ? 10.0f : 0.0f;
    // The halves are whole-number divisions, so widths 2 and 3 both take off one cell and leave x
    // unchanged, while width 4 gives x - 32. A height of 2 gives y + 204, or y + 214 for a raised
    // kind.
    setPosition(Vec2(x + kCell - kCell * static_cast<float>(m_info.width / 2),
                     y + 182 + 64 - kCell * static_cast<float>(m_info.height / 2) - 10 + raise));
}

void Obstacle::recolorFigure() {
    // Kinds drawn from a sheet come in the area colours; the others keep the layout's figure.
    if (m_info.plistName.empty()) return;
    m_info.showFigure(dynamic_cast<engine::Sprite*>(m_layout->getChildByName("gimmick_SUNEGE")), areaColor());
}

// Null when either level of the layout is missing, so callers test the result.
engine::Node* Obstacle::bubbleLine() const {
    engine::Node* com = m_layout ? m_layout->getChildByName("com") : nullptr;
    return com ? com->getChildByName("gimmick_selif_Girl_A01_1") : nullptr;
}

void Obstacle::initBubble() {
    // Scales the whole obstacle, figure and body node included, not only the bubble.
    setScale(kBubbleScale);
    engine::Node* line = bubbleLine();
    if (line) {
        if (engine::PhysicsBody* body = PhysicsShapeCache::getInstance()->createBodyWithName("serif"))
            line->setPhysicsBody(body);
    }
    m_info.showFigure(dynamic_cast<engine::Sprite*>(m_layout->getChildByName("gimmick_selif_Girl")), areaColor());
    // Shows the line at the index that came with the table entry; play moves on from there.
    if (auto* lineSprite = dynamic_cast<engine::Sprite*>(line)) lineSprite->setTexture(m_info.getSerifPath(areaColor()));
    GameManager::sharedGameManager()->setFailedObsInfo(m_info);
}

void Obstacle::play() {
    if (m_info.serifs.empty() || !m_layout) return;
    // Made on the first call and reused. A failed load is tried again on the next call, and the
    // index below still advances.
    if (!m_commentTimeline) {
        m_commentTimeline = engine::CSLoader::createTimeline(m_commentCsbPath);
        if (m_commentTimeline) m_layout->runAction(m_commentTimeline);
    }
    if (m_commentTimeline) {
        m_commentTimeline->setLastFrameCallFunc([this] {
            m_commentTimeline->clearLastFrameCallFunc();
            if (auto* line = dynamic_cast<engine::Sprite*>(bubbleLine())) line->setTexture(m_info.getSerifPath(areaColor()));
            m_commentTimeline->play(m_commentInAnim, false);
        });
        m_commentTimeline->play(m_commentOutAnim, false);
    }
    // The line advances at once: hits faster than the bubble each move it on.
    m_info.index += 1;
    // Wraps to the first line: with three lines the index goes 0, 1, 2, 0.
    if (m_info.index > static_cast<int>(m_info.serifs.size()) - 1) m_info.index = 0;
}
