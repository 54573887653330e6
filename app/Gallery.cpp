// The gallery (pelto --gallery): one labelled cell per kind of stage object, each animated the
// way a stage shows it. Nothing here plays the game: the scene has no physics world.
#include "Gallery.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ObstacleInfo.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Scene.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/plist/Value.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Label.h"
#include "gameplay/Arrow.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Fire.h"
#include "gameplay/Fugu.h"
#include "gameplay/Gear.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PhysicsShapeCache.h"
#include "gameplay/PlayerObject.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "gameplay/Wall.h"
#include "state/GameManager.h"

using namespace engine;

namespace {
// Columns are 192 apart for cells 184 wide, and rows 300 apart for cells 290 high, which leaves
// gaps of 8 and 10. A change to kPerRow needs a matching list of columns.
constexpr int kPerRow = 5;
constexpr float kColumns[kPerRow] = {96, 288, 480, 672, 864};
constexpr float kTop = 1430;
constexpr float kRowStep = 300;
constexpr float kCellW = 184, kCellH = 290;
const Color4F kBackground(1.0f, 0.984f, 0.953f, 1), kCellColour(1.0f, 0.965f, 0.902f, 1);
const Color4B kInk(91, 58, 58, 255);

// Both obstacle kinds get the same size of 4 by 6; just the art, the shape list and the speech
// lines differ.
ObstacleInfo jammer(const char* csb, const char* image, const char* plist, std::vector<std::string> lines) {
    ObstacleInfo info;
    info.csbName = csb;
    info.imageName = image;
    info.plistName = plist;
    info.serifs = std::move(lines);
    info.width = 4;
    info.height = 6;
    return info;
}

// Rows run downwards from kTop: row 1, column 2 is at (480, 1130).
Vec2 cellCentre(int row, int column) { return {kColumns[column], kTop - row * kRowStep}; }

// All cells are painted into the one shared background node, so they stay behind every object.
void drawCell(DrawNode* back, Vec2 centre) {
    back->drawSolidRect(centre - Vec2(kCellW / 2, kCellH / 2), centre + Vec2(kCellW / 2, kCellH / 2), kCellColour);
}

// The text stands on its bottom edge, 8 above the lower border of the cell, and order 10 keeps it
// in front of an object that reaches down that far.
void addLabel(Node* parent, Vec2 centre, const std::string& text) {
    Label* label = Label::create(text, 22);
    label->setTextColor(kInk);
    label->setAnchorPoint({0.5f, 0});
    label->setPosition(centre + Vec2(0, -kCellH / 2 + 8));
    parent->addChild(label, 10);
}

// A layout playing one of its animations for ever (or its whole timeline when `anim` is empty).
Node* loopingLayout(const std::string& csb, const std::string& anim, float scale) {
    Node* node = CSLoader::createNode(csb);
    if (!node) return nullptr;
    node->setScale(scale);
    // A layout without a timeline is still returned, as a motionless picture.
    if (ActionTimeline* timeline = CSLoader::createTimeline(csb)) {
        node->runAction(timeline);
        if (anim.empty()) timeline->gotoFrameAndPlay(0, true);
        else timeline->play(anim, true);
    }
    return node;
}

// Runs `hit` now and then every `period` seconds, so a one-off reaction keeps showing.
void repeatEvery(Node* node, float period, std::function<void()> hit) {
    // The call comes before the delay, so the first reaction shows at once and not after a whole
    // period. The action belongs to `node` and holds `hit` for as long as it repeats.
    node->runAction(
        RepeatForever::create(Sequence::create(CallFunc::create(std::move(hit)), DelayTime::create(period))));
}

// The least a stage object is given here: a position and an id, followed by what its kind needs.
// The position can be zero because GalleryBuilder::add sets the real one later.
ValueMap stageDict(int tiledId, const std::vector<std::pair<std::string, Value>>& extra = {}) {
    ValueMap dict;
    dict.set("x", Value(0));
    dict.set("y", Value(0));
    dict.set("tiledId", Value(tiledId));
    for (auto& [key, value] : extra) dict.set(key, value);
    return dict;
}

// Coordinates are cut to whole numbers, so outlines should be given in integers.
Value outline(std::initializer_list<Vec2> points) {
    ValueVector list;
    for (Vec2 p : points) {
        ValueMap point;
        point.set("x", Value(static_cast<int>(p.x)));
        point.set("y", Value(static_cast<int>(p.y)));
        list.push_back(Value(point));
    }
    return Value(list);
}

// Hands out cells in the order of the add calls, left to right and then down. The 25 cells used
// now fill five rows, the last centred at y 230; a sixth row would be centred at -70, below the
// screen.
class GalleryBuilder {
public:
    explicit GalleryBuilder(Scene* scene) : m_scene(scene) {
        // The background goes into this node before any cell does; drawn later, it would cover
        // them.
        m_back = DrawNode::create();
        m_back->drawSolidRect({0, 0}, {960, 1704}, kBackground);
        m_scene->addChild(m_back, -1);
    }

    // Puts `node` in the next cell, a little below its middle when `lift` is negative.
    void add(Node* node, const std::string& label, Vec2 lift = Vec2()) {
        // The eighth call, with m_cell at 7, gets row 1 and column 2.
        Vec2 centre = cellCentre(m_cell / kPerRow, m_cell % kPerRow);
        ++m_cell;
        drawCell(m_back, centre);
        addLabel(m_scene, centre, label);
        // The cell and its label are already in place here, so an object that could not be made
        // shows as an empty labelled cell and the others keep their places.
        if (!node) return;
        // Replaces whatever position the object took from its stage record, so a motion that
        // depends on the position has to be started after add.
        node->setPosition(centre + lift);
        m_scene->addChild(node, 1);
    }

private:
    Scene* m_scene;
    DrawNode* m_back;
    // Index of the next free cell, also counted up for a null node.
    int m_cell = 0;
};

void addTitle(Scene* scene) {
    Label* title = Label::create("ギャラリー — stage objects", 44);
    title->setTextColor(kInk);
    title->setAnchorPoint({0.5f, 0.5f});
    // The top row of cells ends at y 1575, which leaves this strip above it free.
    title->setPosition(480, 1640);
    scene->addChild(title, 10);
}

// A fixed wall is painted by the stage, not by itself: paint its outline the same way.
Wall* staticWall() {
    Wall* wall = Wall::create();
    if (!wall) return nullptr;
    wall->setWallInfo(stageDict(0, {{"points", outline({{-80, 40}, {-80, -24}, {-24, -56}, {80, -56}, {80, 40}})}}));
    std::vector<Vec2> points = wall->getVecs();
    // The paint is a child of the wall and draws in the wall's own space, so the wall's position
    // is taken off each corner.
    for (Vec2& p : points) p -= wall->getPosition();
    DrawNode* paint = DrawNode::create();
    // Asking the manager for the colour keeps this wall in step with the one used elsewhere in the
    // game.
    Color4B colour = GameManager::sharedGameManager()->getWallColor();
    paint->drawSolidPoly(points.data(), static_cast<int>(points.size()), Color4F(colour));
    wall->addChild(paint);
    return wall;
}

// A wall of a motion group paints itself; this one glides back and forth.
Wall* movingWall() {
    Wall* wall = Wall::create();
    if (!wall) return nullptr;
    wall->setWallInfo(stageDict(0, {{"points", outline({{-40, 24}, {-40, -24}, {40, -24}, {40, 24}})},
                                    {"before", Value(1)}, {"loop", Value(true)}, {"time", Value(1)}}));
    return wall;
}

// Call this once the wall stands in its cell: the end point is worked out from its position at
// that moment.
void startGlide(Wall* wall, Vec2 by) {
    if (!wall) return;
    wall->setAfterPos(wall->getPosition() + by);
    wall->runEvent();
}

// A fresh arrow every few seconds: arrows end themselves after their flight time.
void cycleArrow(Node* holder) {
    // The repeat runs on the holder and not on the arrow, so it goes on after an arrow has ended
    // and been replaced.
    repeatEvery(holder, 4.0f, [holder] {
        // Clears what is left of the previous round, so the holder never has more than one arrow.
        holder->removeAllChildren();
        Arrow* arrow = Arrow::create();
        if (!arrow) return;
        holder->addChild(arrow);
        arrow->setIsStar(true);
        arrow->onPowerUp();
    });
}

// Ids 1 to 3 are used, all within the 1 to 4 that ensureMasterRecords provides; they give the
// stage ids 51 to 53.
GirlObject* girl(int id, bool withBoyfriend) {
    GirlObject* g = GirlObject::create();
    if (!g) return nullptr;
    std::vector<std::pair<std::string, Value>> props{{"id", Value(id)}};
    // The entry is left out altogether for a girl on her own, not set to false.
    if (withBoyfriend) props.push_back({"kareshi", Value(true)});
    g->setGirlInfo(stageDict(50 + id, props));
    return g;
}

// `kind` has to be a key of the jammer records; ensureMasterRecords sees to "macho" and "gossip".
Obstacle* obstacle(const char* kind) {
    Obstacle* o = Obstacle::create();
    if (o) o->setObjInfo(stageDict(60, {{"obsType", Value(kind)}}));
    return o;
}

void addPlayerArrowsWalls(GalleryBuilder& g) {
    PlayerObject* player = PlayerObject::create();
    // A null object skips its setup but still goes to add, so its cell is kept. The other kinds
    // below follow the same pattern.
    if (player) player->setPlayerInfo(stageDict(1));
    g.add(player, "Player", {0, -105});
    g.add(loopingLayout("res/Aroow.csb", "fly", 0.25f), "Arrow (fly)");
    Node* holder = Node::create();
    cycleArrow(holder);
    g.add(holder, "Arrow (star)");
    g.add(staticWall(), "Wall");
    Wall* moving = movingWall();
    g.add(moving, "Wall (moving)", {-30, 0});
    // Comes after add, which placed the wall 30 left of its cell's middle: it glides from x 834 to
    // 894, evenly about 864.
    startGlide(moving, {60, 0});
}

void addGirlsAndObstacles(GalleryBuilder& g) {
    g.add(girl(1, false), "Girl (wait)", {0, -105});
    GirlObject* hit = girl(2, false);
    g.add(hit, "Girl (hit)", {0, -105});
    // Hit after being placed, so the reaction starts on a girl who is already in the scene.
    if (hit) hit->onHit();
    g.add(girl(3, true), "Girl + Kareshi", {40, -105});
    g.add(obstacle("macho"), "Obstacle H1", {-20, -20});
    g.add(obstacle("gossip"), "Obstacle H2", {-20, -20});
}

void addBoxes(GalleryBuilder& g) {
    const char* fruits[] = {"Orange", "Apple", "Grape"};
    for (int i = 0; i < 3; ++i) {
        Box* box = Box::create();
        // The fruit name serves twice, as the box type in the record and as the end of the label.
        if (box) box->setObjInfo(stageDict(10 + i, {{"boxType", Value(fruits[i])}}));
        g.add(box, std::string("Box ") + fruits[i]);
    }
    g.add(loopingLayout("res/gimmick_03.csb", "danboru_anim", 1), "Box opening");
}

// A switch hit every 3 s from alternate sides: the lever falls one way, then the other.
Toggle* swingingSwitch() {
    Toggle* toggle = Toggle::create();
    if (!toggle) return nullptr;
    toggle->setObjInfo(stageDict(21, {{"limit", Value(2.0)}}));
    // Shared between calls so that the side is remembered. It starts false and is flipped before
    // use, so the first force is 1 and the next -1.
    auto fromLeft = std::make_shared<bool>(false);
    repeatEvery(toggle, 3.0f, [toggle, fromLeft] {
        *fromLeft = !*fromLeft;
        // The force is set ahead of onHit, so each hit finds the new direction in place.
        toggle->setForce({*fromLeft ? 1.0f : -1.0f, 0});
        toggle->onHit();
    });
    return toggle;
}

void addSwitchGearStar(GalleryBuilder& g) {
    Toggle* still = Toggle::create();
    if (still) still->setObjInfo(stageDict(20));
    g.add(still, "Switch", {0, -40});
    g.add(swingingSwitch(), "Switch (limit 2)", {0, -40});
    Gear* gear = Gear::create();
    // The label below spells out this value, so change the two together.
    if (gear) gear->setObjInfo(stageDict(22, {{"speed", Value(5)}}));
    g.add(gear, "Gear (5 s a turn)");
    Star* star = Star::create();
    if (star) star->setObjInfo(stageDict(23));
    g.add(star, "Star (wait)");
}

void addBombsAndFire(GalleryBuilder& g) {
    g.add(loopingLayout("res/Item.csb", "out", 1), "Star (out)");
    Bomb* bomb = Bomb::create();
    if (bomb) bomb->setObjInfo(stageDict(30));
    g.add(bomb, "Bomb");
    g.add(loopingLayout("res/gimimick_bom.csb", "bom_out", 0.35f), "Bomb + blast");
    Fire* fire = Fire::create();
    if (fire) fire->setObjInfo(stageDict(31));
    g.add(fire, "Fire", {0, -60});
}

void addFireSidesAndFugu(GalleryBuilder& g) {
    Fire* wallFire = Fire::create();
    // With its base on the left, this fire is moved 50 towards the left edge of the cell, where
    // the one on the floor is moved down.
    if (wallFire) wallFire->setObjInfo(stageDict(32, {{"floor", Value("left")}}));
    g.add(wallFire, "Fire (left wall)", {-50, 0});
    Fugu* normal = Fugu::create();
    if (normal) normal->setObjInfo(stageDict(40));
    g.add(normal, "Fugu");
    Fugu* swollen = Fugu::create();
    // A puff lasts 3.5 s; hitting again as it ends keeps the fish swollen.
    if (swollen) {
        // The record is set before the repeat begins, so no hit reaches a fish that has not been
        // set up.
        swollen->setObjInfo(stageDict(41));
        repeatEvery(swollen, 3.5f, [swollen] { swollen->onHit(); });
    }
    g.add(swollen, "Fugu (swollen)");
}

// The gallery may run before any master data is loaded: the records it shows get the shipped
// values (docs/art.md) when they are missing, so every kind looks as on a stage.
void ensureMasterRecords() {
    // Just the missing entries are filled in, so data that is already loaded wins. The additions
    // go into the shared manager and remain there after the gallery scene is gone.
    GameManager* manager = GameManager::sharedGameManager();
    auto& parameters = manager->editMaster().parameters;
    if (!parameters.count("fuguNormal")) parameters["fuguNormal"] = 2;
    if (!parameters.count("fuguBig")) parameters["fuguBig"] = 4;
    for (int id = 1; id <= 4; ++id) {
        if (manager->getGirls().count(id)) continue;
        // Indexing creates the record, and the picture id is made equal to the girl's id.
        manager->editMaster().girls[id].id = id;
        manager->editMaster().girls[id].csbId = id;
    }
    if (!manager->getJammers().count("macho")) manager->editMaster().jammers["macho"] = jammer("gimmick_H1", "obs_macho", "obstacle_color", {"serif_c_", "serif_d_"});
    if (!manager->getJammers().count("gossip")) manager->editMaster().jammers["gossip"] = jammer("gimmick_H2", "obs_gossip", "", {"serif_a_", "serif_b_"});
}
}  // namespace

Scene* createGalleryScene() {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    // Shapes and master records come first, ahead of the stage objects that are set up from them.
    PhysicsShapeCache::getInstance()->addShapesWithFile("res/physics/pelto.plist");
    ensureMasterRecords();
    addTitle(scene);
    // The builder may go away when this function returns: the nodes belong to the scene, and none
    // of the repeating callbacks refers to it.
    GalleryBuilder g(scene);
    // The order of these calls decides which cell each object gets.
    addPlayerArrowsWalls(g);
    addGirlsAndObstacles(g);
    addBoxes(g);
    addSwitchGearStar(g);
    addBombsAndFire(g);
    addFireSidesAndFugu(g);
    return scene;
}
