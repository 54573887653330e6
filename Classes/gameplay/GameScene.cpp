/*
 * Runs one stage from loading to its result. createScene builds the physics scene, the layer, its
 * headers and the clear overlay, while init loads the stage and onStageLoaded starts updates,
 * touches and contacts. A drag becomes a pull, which feeds both the dotted aim line and the shot;
 * contacts are then sorted by the category of the shape that was hit and passed to that object.
 * The stage ends once, through onGameClear or onGameFailed, and m_ended keeps the other from
 * following. Pausing stops the animations and switches off the bodies that were on, so that
 * closing the menu can restore just those.
 */
#include "gameplay/GameScene.h"

#include <cmath>

#include "data/ObstacleInfo.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/ui/Text.h"
#include "gameplay/Arrow.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/Fire.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/Fugu.h"
#include "gameplay/GameObject.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PlayerObject.h"
#include "gameplay/StageOverlays.h"
#include "gameplay/Star.h"
#include "gameplay/Toggle.h"
#include "gameplay/Wall.h"
#include "native/AdNativeBridge.h"
#include "state/GameManager.h"
#include "state/SoundManager.h"
#include "ui/NativeBannerLauncher.h"
#include "ui/SceneNodes.h"
#include "NendInterstitialModule.h"

using engine::Vec2;

std::string GameScene::s_stageOverride;
// Static, so it outlives the scene and still hears results after a retry has replaced it. It may
// be empty; finish checks.
std::function<void(GameScene::Result)> GameScene::s_onResult;

namespace {

// Measured in touch units before the cap and the scale. A release at or below this length shoots
// nothing.
constexpr float kMinPull = 150;
constexpr float kMaxPull = 380;
// Turns the capped pull into speed: a full pull of 380 leaves at 380 * 2.5 = 950 units a second.
constexpr float kShotScale = 2.5f;
constexpr int kAimReflections = 10;
// Together with the spacing this also sets how far the flight is predicted: 25 * 50 = 1250 units.
constexpr size_t kMaxDots = 25;
constexpr float kDotSpacing = 50;
// The clear screen comes this long after the winning hit; its set-up runs in a quiet frame between.
constexpr float kClearShowDelay = 0.5f;
constexpr float kClearSetUpDelay = 0.1f;

using SceneNodes::childAt;

// The stage starts over as a new scene of its own (the stage's own business, so it stays here
// rather than going through the screens); a stage that cannot be made keeps the running one.
void restartStage() {
    if (engine::Scene* scene = GameScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
}

// Plays an animation of a layout's timeline once on `target`; the timeline, or null.
engine::ActionTimeline* playOnce(engine::Node* target, const std::string& file, const std::string& name) {
    // A null target is accepted, so callers can pass a header or popup that the layout did not
    // have.
    if (!target) return nullptr;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file);
    if (!timeline) return nullptr;
    target->runAction(timeline);
    timeline->play(name, false);
    return timeline;
}

void pauseTree(engine::Node* node, bool pause) {
    // The node comes first, then its children at any depth. The node itself must not be null.
    pause ? node->pause() : node->resume();
    for (engine::Node* child : node->getChildren()) pauseTree(child, pause);
}

void setBodyEnabled(engine::Node* node, bool enabled) {
    if (node && node->getPhysicsBody()) node->getPhysicsBody()->setEnabled(enabled);
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A stage number from the downloaded parameters; one no stage has (or not a number) is 0.
int stageParameter(float value) {
    // The bound also keeps the cast defined, since converting a float that does not fit an int is
    // undefined. 12.7 becomes 12.
    constexpr float kMaxStage = 100000;
    return std::isfinite(value) && std::fabs(value) <= kMaxStage ? static_cast<int>(value) : 0;
}

}  // namespace

// --- building the scene ---

engine::Scene* GameScene::createScene() {
    // Tested before anything is built, so a refusal leaves the running scene as it was;
    // restartStage relies on the null.
    if (!canStartCurrentStage()) return nullptr;
    engine::Scene* scene = engine::Scene::createWithPhysics();
    if (!scene) return nullptr;
    scene->getPhysicsWorld()->setGravity(Vec2(0, -250));
    GameManager* game = GameManager::sharedGameManager();
    engine::Node* root = engine::CSLoader::createNode("res/game_scene.csb");
    if (!root) {
        engine::log("game scene: res/game_scene.csb is missing");
        root = engine::Node::create();
    }
    scene->addChild(root, 0);
    if (auto* header = childAt(root, "header")) header->setLocalZOrder(7);
    if (auto* ad = childAt(root, "ad_area")) ad->setLocalZOrder(7);
    if (auto* bg = dynamic_cast<engine::Sprite*>(childAt(root, "bg/bg_game_1"))) bg->setTexture(game->getCurrentBgPath());
    // init, and with it the start of the stage load, runs inside this call, before the layer knows
    // its scene, header or overlay. Code reached from init must not count on them.
    GameScene* layer = engine::createWithInit<GameScene>();
    // Without a layer the scene still shows its background and header, but no stage runs in it.
    if (!layer) return scene;
    layer->setLocalZOrder(1);
    layer->setScene(scene);
    layer->setHeader(childAt(root, "header"));
    root->addChild(layer);
    const StageOverlays& overlays = StageOverlays::get();
    if (ClearOverlay* clear = overlays.createClear ? overlays.createClear() : nullptr) {
        // Must follow the creation of the layer, because setClear passes the number of girls in
        // the stage to the overlay.
        layer->setClear(clear);
        root->addChild(clear->getOverlayNode(), 7);
    }
    if (game->getTutorialProgress() <= kTutorialFirstClear) {
        if (engine::Node* tutorial = engine::CSLoader::createNode("res/tutorial.csb")) {
            layer->setTutorial(tutorial);
            // The tutorial brings a header of its own. It replaces the one set above, so the arrow
            // count after each shot is written to the header the player sees, and the ordinary one
            // is hidden.
            layer->setHeader(childAt(tutorial, "header"));
            root->addChild(tutorial, 9);
            if (auto* header = childAt(root, "header")) header->setVisible(false);
        }
    }
    layer->initHeaderInfo(childAt(root, "header"));
    SoundManager::getInstance()->playBackgroundMusic("bgm_in", true);
    return scene;
}

GameScene::GameScene() : m_game(GameManager::sharedGameManager()) {}

GameScene::~GameScene() = default;

void GameScene::onExit() {
    // The listener's callback points at this layer: it leaves the world while the scene still
    // stands (a destructor may run after the scene's world is gone).
    if (m_contactListenerObject && m_scene && m_scene->getPhysicsWorld()) {
        m_scene->getPhysicsWorld()->removeContactListener(m_contactListenerObject.get());
        m_contactListenerObject->onContactBegin = nullptr;
    }
    Layer::onExit();
}

bool GameScene::init() {
    if (!Layer::init()) return false;
    // Emptied before the load, because setClear takes its size as the number of girls and an event
    // clear counts its points from it.
    m_game->stageGirls.clear();
    // The failed screen shows this stage's obstacle, or the default figure when it has none.
    m_game->setFailedObsInfo(ObstacleInfo());
    // A retry from the failed screen sets the flag to false, so the numbers of the girls already
    // hit survive that one restart. The next line turns the flag on again for later starts.
    if (m_game->getIsResetGirl()) m_game->hitGirlNumbers.clear();
    m_game->setIsResetGirl(true);
    m_dotBatch = engine::SpriteBatchNode::create("res/images/orbit_01.png", 29);
    if (m_dotBatch) addChild(m_dotBatch);
    m_wallPainter = engine::DrawNode::create();
    addChild(m_wallPainter);
    // Set before the load, since drawWall reads this colour as soon as the stage has loaded.
    m_game->initWallColor();
    // Read now, not in the winning hit's frame: the stage's row does not change while it is played.
    m_stageHeart = m_game->getCurrentStageHeart();
    loadTiledData(currentStageText(), [this] { onStageLoaded(); });
    int stage = m_game->getStageNumber();
    int first = stageParameter(m_game->getParameter("pushStartStage"));
    int last = stageParameter(m_game->getParameter("pushEndStage"));
    // Only a stage inside the range, both ends included, gets this check. The loop then looks at
    // `first` up to `last` - 1 and stops at the first stage that has a saved row with a positive
    // id: with 5 and 8 it looks at 5, 6 and 7 at most.
    if (first <= stage && stage <= last) {
        for (int i = first; i < last; ++i) {
            auto it = m_game->userStages.find(i);
            if (it != m_game->userStages.end() && it->second.id > 0) break;
            m_game->setIsPushPopShow(true);
        }
    }
    m_game->setIsEnableShowInterstitial(m_game->isEnableShowAdAndCountdown(kAdNext));
    m_game->setScreenName("Game");
    NativeExt::AdNativeBridge::createRectangle(true);
    NativeExt::AdNativeBridge::hideRectangle();
    NativeBannerLauncher::showBannerView();
    return true;
}

void GameScene::onStageLoaded() {
    m_loaded = true;
    scheduleUpdate();
    // Passes every wall; drawWall itself leaves out the moving ones.
    for (Wall* wall : m_walls) drawWall(wall->getMoveId() != 0, wall->getVecs(), static_cast<int>(wall->getAlpha()));
    // Bodies may start with a velocity limit of 0, as the puffer fish does, which keeps them still
    // at first. After 0.2 s they get a limit that lets them move.
    scheduleOnce([this](float) {
        for (GameObject* object : m_objects)
            if (object->getPhysicsBody()) object->getPhysicsBody()->setVelocityLimit(1000);
        if (m_player && m_player->getPhysicsBody()) m_player->getPhysicsBody()->setVelocityLimit(1000);
    }, 0.2f, "unfreeze");
    // Comes last, so no touch or contact reaches the layer before the stage's objects are there.
    installListeners();
}

void GameScene::installListeners() {
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    // A cancelled touch ends the pull like a release, so it shoots too if the pull is long enough.
    touch->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    installContactListener();
}

void GameScene::setScene(engine::Scene* scene) {
    m_scene = scene;
    // The stage loads before the layer knows its scene: the contact listener waits for both.
    if (m_loaded) installContactListener();
}

void GameScene::installContactListener() {
    // Reached from both setScene and installListeners. The call that first finds a scene with a
    // world installs the listener, and any later one stops here, so a contact is not handled
    // twice.
    if (m_contactListenerObject || !m_scene || !m_scene->getPhysicsWorld()) return;
    m_contactListenerObject = engine::PhysicsContactListener::create();
    m_contactListenerObject->onContactBegin = [this](engine::PhysicsContact& contact) { return onContactBegin(contact); };
    m_scene->getPhysicsWorld()->addContactListener(m_contactListenerObject.get(), 10);
}

void GameScene::setClear(ClearOverlay* clear) {
    m_clear = clear;
    if (!clear) return;
    // Stays hidden until the last step of scheduleClearScreen shows it.
    clear->getOverlayNode()->setVisible(false);
    clear->initGirlAnim(static_cast<int>(m_game->stageGirls.size()));
}

void GameScene::initHeaderInfo(engine::Node* header) {
    if (!header) return;
    SceneNodes::setText(header, "//Arrow_No_00", std::to_string(m_player ? m_player->getArrowCount() : 0));
    SceneNodes::setText(header, "//stage_No_00", std::to_string(m_game->getStageNumber()));
    showEventName(header);
    // Up to the first clear of the tutorial, the retry and menu buttons get no handler.
    if (m_game->getTutorialProgress() <= kTutorialFirstClear) return;
    // The number ties the button set up here to the handler registered under it on the next line,
    // so each pair must use the same one.
    addBtnDefaultInfo(1, header, "//btn_retry");
    registerBtnFuncEnded(1, [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { pushReload(s, t); });
    addBtnDefaultInfo(2, header, "//btn_menu");
    registerBtnFuncEnded(2, [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { pushMenu(s, t); });
}

// An event stage's number alone reads like a normal stage's: the header names the event too.
void GameScene::showEventName(engine::Node* header) {
    auto* label = dynamic_cast<engine::ui::Text*>(header->getChildByName("//event_name"));
    if (!label) return;
    const std::string name = m_game->getIsEventStage() ? m_game->getRanking(1).rankingName : "";
    label->setString(name);
    // A normal stage, or an event without a name, leaves the label hidden.
    label->setVisible(!name.empty());
}

void GameScene::drawWall(bool isMoving, const std::vector<Vec2>& vecs, int alpha) {
    // A moving wall is left out because this painter's polygons stay where they are drawn. Fewer
    // than three points enclose no area.
    if (isMoving || vecs.size() < 3 || !m_wallPainter) return;
    engine::Color4B color = m_game->getWallColor();
    // Colour channels go from 0..255 to 0..1, so 51 becomes 0.2. The outline has width 0 and the
    // same colour as the fill.
    engine::Color4F fill(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, alpha / 255.0f);
    m_wallPainter->drawPolygon(vecs.data(), static_cast<int>(vecs.size()), fill, 0, fill);
}

void GameScene::showRectangle(bool show) {
    m_game->setVisibleRect(show ? 1 : 0);
    // The banner and the rectangle take turns: the one on show is taken away before the other
    // appears.
    if (show) {
        NativeBannerLauncher::hideBannerView();
        NativeExt::AdNativeBridge::createRectangle(true);
    } else {
        NativeExt::AdNativeBridge::removeRectangle();
        NativeBannerLauncher::showBannerView();
    }
}

void GameScene::update(float) {
    // Checked before game over: if the last girl and the last arrow fall in the same frame,
    // m_ended is already set and onGameFailed returns at once.
    onGameClear();
    // A swallowed last arrow is stopped, but its bomb's blast may still reach the last girl.
    if (m_player && !isBlastUnderWay()) m_player->onGameOver();
    drawAimLine();
}

bool GameScene::isBlastUnderWay() const {
    for (GameObject* object : m_objects) {
        auto* bomb = dynamic_cast<Bomb*>(object);
        // A lit bomb hides itself once its blast is over.
        if (bomb && bomb->getIsHit() && bomb->isVisible()) return true;
    }
    return false;
}

// --- touches and shots ---

bool GameScene::onTouchBegan(engine::Touch* touch) {
    if (m_paused) return false;
    // The guide hears the touch before the shot checks, so it also gets touches that cannot start
    // a pull.
    if (m_guide.isActive()) m_guide.onTouchBegan(m_game->getStageNumber(), m_game->getTutorialProgress());
    if (!m_player || m_player->getArrowCount() <= 0 || m_ended || !m_player->getIsEnableShot()) return false;
    // The arrow this pull may shoot is made now, not in the frame of the release.
    m_player->prepareArrow();
    // drawAimLine works on every third count, so the first dots can appear in the third frame
    // after the touch.
    m_frameCounter = 0;
    m_dragging = true;
    m_touchStart = touch->getLocation();
    // Without this, a tap that never moves would be released with the pull of the previous shot.
    m_pull = Vec2(0, 0);
    return true;
}

void GameScene::onTouchMoved(engine::Touch* touch) {
    if (!m_dragging || !m_player) return;
    Vec2 at = touch->getLocation();
    float angle = std::atan2(m_touchStart.y - at.y, m_touchStart.x - at.x);
    // The pull points from the finger back to where the touch began, like a drawn bow: dragging
    // 200 left and 100 down gives (200, 100), a shot to the right and up.
    m_pull = Vec2(m_touchStart.x - at.x, m_touchStart.y - at.y);
    m_player->playBodyAnim(-angle * 180 / static_cast<float>(M_PI), length(getShotPower(m_pull)));
}

void GameScene::onTouchEnded(engine::Touch*) {
    // False as well when the menu was opened during the drag, since pushMenu drops it; the release
    // then shoots nothing.
    if (!m_dragging) return;
    m_dragging = false;
    m_frameCounter = 0;
    if (!m_player) return;
    // The length is tested on the raw pull; the cap comes afterwards and does not affect whether
    // the arrow is shot.
    if (length(m_pull) > kMinPull && m_player->getArrowCount() >= 1) {
        Vec2 power = getShotPower(m_pull);
        // A pull of (300, 400) is 500 long and is capped to (228, 304). Scaled by 2.5 it gives
        // (570, 760), a speed of 950. predictFlight repeats this sum, so a change here must be
        // made there too or the aim line will no longer match the shot.
        m_player->shotArrow(Vec2(power.x * kShotScale, power.y * kShotScale));
        playOnce(m_header, "res/game_header.csb", "arrow_down");
        // Read after shotArrow, so the header shows what is left.
        SceneNodes::setText(m_header, "//Arrow_No_00", std::to_string(m_player->getArrowCount()));
        return;
    }
    // The pull was too short: the body goes back to angle 0 and power 0.
    m_player->playBodyAnim(0, 0);
}

Vec2 GameScene::getShotPower(Vec2 pull) {
    float len = length(pull);
    // Both parts shrink by the same factor, so the direction is kept. len is above 380 here, so
    // the division has no zero case.
    if (len > kMaxPull) return Vec2(pull.x * kMaxPull / len, pull.y * kMaxPull / len);
    return pull;
}

Vec2 GameScene::getScreenEndPoint(Vec2 p, Vec2 d) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    float len = length(d);
    // No direction means no edge to reach; the start point is returned.
    if (len == 0) return p;
    Vec2 u(d.x / len, d.y / len);
    // Picks the vertical and horizontal edges that lie ahead. The screen is taken to start at (0,
    // 0) and p to lie inside it, which makes both distances below non-negative.
    float a = d.x > 0 ? visible.width : 0;
    float b = d.y > 0 ? visible.height : 0;
    // A zero component never reaches its edge; the other one decides.
    float tx = u.x != 0 ? (a - p.x) / u.x : INFINITY;
    float ty = u.y != 0 ? (b - p.y) / u.y : INFINITY;
    // The nearer edge is met first. On a 640 by 960 screen, from (100, 100) along (3, 4), the unit
    // direction is (0.6, 0.8) and the distances are 540 / 0.6 = 900 and 860 / 0.8 = 1075, so the
    // end is (640, 820).
    float t = std::min(tx, ty);
    return Vec2(p.x + u.x * t, p.y + u.y * t);
}

Vec2 GameScene::getReflectVector(Vec2 v, Vec2 n) {
    float lv = length(v), ln = length(n);
    // Neither vector could be normalised, so v comes back as it was given, not at unit length as
    // in the normal case.
    if (lv == 0 || ln == 0) return v;
    v = Vec2(v.x / lv, v.y / lv);
    n = Vec2(n.x / ln, n.y / ln);
    // The negated part of v along the normal; adding it twice turns that part round and keeps the
    // rest. For v = (0.6, -0.8) and n = (0, 1), e is 0.8 and the result is (0.6, 0.8).
    float e = -(n.x * v.x + n.y * v.y) / (n.x * n.x + n.y * n.y);
    return Vec2(v.x + 2 * e * n.x, v.y + 2 * e * n.y);
}

FlightPredictor::Flight GameScene::predictFlight(Vec2 pull) {
    engine::PhysicsWorld* world = m_scene ? m_scene->getPhysicsWorld() : nullptr;
    // A pull of zero has no direction to launch in, so the flight is empty, and placeDots copes
    // with an empty path.
    if (!m_player || !world || length(pull) == 0) return {};
    const Vec2 velocity = getShotPower(pull) * kShotScale;
    const Vec2 dir = velocity.getNormalized();
    // Start, velocity and slow first steps come from the same sources as a real shot, so the
    // predicted path begins the way the arrow does.
    FlightPredictor::Launch launch{m_player->getLaunchStart(dir), dir, velocity, PlayerObject::kSlowStartSteps};
    FlightPredictor::Limits limits;
    // As far as the dots can reach; a longer flight would be computed for nothing.
    limits.length = kDotSpacing * kMaxDots;
    limits.bounces = kAimReflections;
    // The arrow's lifetime counted in whole physics steps, so the prediction does not outlast a
    // real arrow.
    limits.steps = static_cast<int>(Arrow::kLife / engine::PhysicsWorld::kFixedStep);
    limits.origin = engine::Director::getInstance()->getVisibleOrigin();
    limits.screen = engine::Director::getInstance()->getVisibleSize();
    return FlightPredictor::predict(*world, launch, limits);
}

std::vector<Vec2> GameScene::aimPath(Vec2 pull) { return predictFlight(pull).path; }

void GameScene::drawAimLine() {
    ++m_frameCounter;
    if (m_frameCounter % 3 != 0) return;
    // The old dots go before the pull is tested. This is what clears the line after a release, at
    // the third frame counted from it.
    for (engine::Sprite* dot : m_dots) dot->removeFromParent();
    m_dots.clear();
    if (!m_dragging || length(m_pull) < kMinPull) return;
    placeDots(aimPath(m_pull));
}

void GameScene::placeDots(const std::vector<Vec2>& path) {
    if (!m_dotBatch) return;
    // Dots every 50 along the flight, the spacing running on across bends and steps.
    float d = 0;
    // d is the distance from the start of this segment to the next dot. With segments of 30 and
    // 40, the first dot sits at 0 and d becomes 50, leaving 20 for the second segment; its dot at
    // 20 is 50 along the path. Writing i + 1 < size() keeps an empty path from wrapping below
    // zero.
    for (size_t i = 0; i + 1 < path.size() && m_dots.size() < kMaxDots; ++i) {
        const Vec2 p = convertToNodeSpace(path[i]), q = convertToNodeSpace(path[i + 1]);
        const float segment = length(q - p);
        // A segment of length 0 never gets in here, because d is not negative, so the division by
        // segment is not reached with zero.
        for (; d < segment && m_dots.size() < kMaxDots; d += kDotSpacing) {
            if (!addDot(p + (q - p) * (d / segment), q - p)) return;
        }
        d -= segment;
    }
}

bool GameScene::addDot(Vec2 at, Vec2 heading) {
    // The batch only lends its texture; the dot becomes a child of the layer. m_dotBatch must not
    // be null, which placeDots has checked.
    auto* dot = engine::Sprite::createWithTexture(m_dotBatch->getTexture());
    if (!dot) return false;
    dot->setPosition(at);
    // The angle is turned into degrees with its sign flipped: a heading straight up, (0, 1), gives
    // -90.
    dot->setRotation(-std::atan2(heading.y, heading.x) * 180 / static_cast<float>(M_PI));
    // The last ten fade out.
    const int budget = 1200 - static_cast<int>(kDotSpacing) * static_cast<int>(m_dots.size());
    // m_dots does not hold the new dot yet. With 15 placed the budget is 450 and the opacity 225;
    // each further dot loses 25, down to 0 for the 25th. The cap on the dots keeps the value from
    // going negative.
    if (budget < 500) dot->setOpacity(static_cast<uint8_t>(budget * 0.5f));
    addChild(dot, 5);
    m_dots.push_back(dot);
    return true;
}

// --- contacts ---

engine::PhysicsShape* GameScene::getContactedObject(engine::PhysicsContact& contact, bool other) {
    engine::PhysicsShape* a = contact.getShapeA();
    engine::PhysicsShape* b = contact.getShapeB();
    int category = a ? a->getCategoryBitmask() : 0;
    // The two shapes can come in either order. An arrow or a blast counts as the hitting side; if
    // shape a is neither, b is taken as the hitting one. The result can be null if that shape is.
    bool aHits = (category & (categoryBits(Category::Arrow) | categoryBits(Category::Explode))) != 0;
    engine::PhysicsShape* hitting = aHits ? a : b;
    engine::PhysicsShape* hit = aHits ? b : a;
    return other ? hit : hitting;
}

GameObject* GameScene::getObjectByTiledId(int tiledId) {
    // The first match wins, so the ids have to be unique among the stage's objects.
    for (GameObject* object : m_objects)
        if (object->getTiledId() == tiledId) return object;
    // Never a stand-in: hitting some other object would be a wrong result.
    engine::log("error : no object tiled id = %d", tiledId);
    return nullptr;
}

Arrow* GameScene::arrowOfContact(engine::PhysicsContact& contact) {
    engine::PhysicsShape* hitting = getContactedObject(contact, false);
    engine::PhysicsBody* body = hitting ? hitting->getBody() : nullptr;
    if (!body || !m_player) return nullptr;
    // A blast is no arrow, whatever its tag.
    if ((hitting->getCategoryBitmask() & categoryBits(Category::Explode)) || body->getTag() == GameObject::kBlastTag)
        return nullptr;
    // On the hitting side the body tag is an arrow id, while objectOfContact reads the tag of the
    // other side as a tiled id. The sides must be sorted out before either is looked up, or the
    // numbers would be mixed.
    return m_player->getArrowById(body->getTag());
}

GameObject* GameScene::objectOfContact(engine::PhysicsContact& contact) {
    engine::PhysicsShape* hit = getContactedObject(contact, true);
    engine::PhysicsBody* body = hit ? hit->getBody() : nullptr;
    return body ? getObjectByTiledId(body->getTag()) : nullptr;
}

bool GameScene::onContactBegin(engine::PhysicsContact& contact) {
    engine::PhysicsShape* hit = getContactedObject(contact, true);
    if (!hit) return true;
    // The whole mask is compared, so a shape must carry exactly one category bit; a mask of
    // several bits falls to the default and nothing is called.
    switch (static_cast<Category>(hit->getCategoryBitmask())) {
        case Category::Wall: onContactWall(contact); break;
        case Category::Girl: onContactGirl(contact); break;
        case Category::Box: onContactBox(contact); break;
        case Category::Star: onContactStar(contact); break;
        case Category::Toggle: onContactToggle(contact); break;
        case Category::Obstacle: onContactObstacle(contact); break;
        case Category::Bomb: onContactBomb(contact); break;
        case Category::Fire: onContactFire(contact); break;
        case Category::Fugu: onContactFugu(contact); break;
        default: break;
    }
    // Returned for every kind, so no handler here cancels a contact.
    return true;
}

void GameScene::onContactWall(engine::PhysicsContact& contact) {
    // The bounce sound is an arrow's; a blast reaching a wall makes none.
    engine::PhysicsShape* hitting = getContactedObject(contact, false);
    if (hitting && (hitting->getCategoryBitmask() & categoryBits(Category::Explode))) return;
    if (!m_ended) SoundManager::getInstance()->playSE("se_reflection");
}

void GameScene::onContactGirl(engine::PhysicsContact& contact) {
    auto* girl = dynamic_cast<GirlObject*>(objectOfContact(contact));
    if (!girl) return;
    if (Arrow* arrow = arrowOfContact(contact)) {
        // An arrow with star power is not told of the hit, while the girl still is. Boxes and
        // bombs make the same exception; fire does not.
        if (!arrow->getIsStar()) arrow->onHit();
        SoundManager::getInstance()->playSE("se_hit");
    }
    // Outside the arrow test, because a blast gives no arrow and must still hit the girl.
    girl->onHit();
    m_game->hitGirlNumbers.push_back(girl->getCreateNumber());
    if (m_guide.isActive() && m_game->getTutorialProgress() <= kTutorialFirstClear) m_guide.onGirlHit();
    // Checked now instead of waiting for the next update. The repeated call from update then stops
    // at m_ended.
    onGameClear();
}

void GameScene::onContactBox(engine::PhysicsContact& contact) {
    auto* box = dynamic_cast<Box*>(objectOfContact(contact));
    if (!box) return;
    if (Arrow* arrow = arrowOfContact(contact))
        if (!arrow->getIsStar()) arrow->onHit();
    SoundManager::getInstance()->playSE("se_box");
    box->onHit();
}

void GameScene::onContactStar(engine::PhysicsContact& contact) {
    auto* star = dynamic_cast<Star*>(objectOfContact(contact));
    if (!star) return;
    if (Arrow* arrow = arrowOfContact(contact)) {
        // The flag stays with the arrow and is what later contacts with girls, boxes and bombs
        // look at.
        arrow->setIsStar(true);
        arrow->onPowerUp();
    }
    star->onHit();
}

void GameScene::onContactToggle(engine::PhysicsContact& contact) {
    auto* toggle = dynamic_cast<Toggle*>(objectOfContact(contact));
    // The dome and the lever each report one hit: the switch counts it once.
    if (!toggle || toggle->isSwitching()) return;
    engine::PhysicsShape* hitting = getContactedObject(contact, false);
    // Handed over before onHit, so the switch already has the speed of what struck it when it
    // reacts.
    if (hitting && hitting->getBody()) toggle->setForce(hitting->getBody()->getVelocity());
    toggle->onHit();
    SoundManager::getInstance()->playSE("se_toggle");
    // One switch can start many glides: every wall and object whose event id equals this number
    // runs its event. 0 is the event id an object has by default, so a trigger needs another
    // number.
    int trigger = toggle->getTriggerId();
    for (Wall* wall : m_walls)
        if (wall->getEventId() == trigger) wall->runEvent();
    for (GameObject* object : m_objects)
        if (object->getEventId() == trigger) object->runEvent();
}

void GameScene::onContactObstacle(engine::PhysicsContact& contact) {
    if (auto* obstacle = dynamic_cast<Obstacle*>(objectOfContact(contact))) obstacle->play();
}

void GameScene::onContactBomb(engine::PhysicsContact& contact) {
    auto* bomb = dynamic_cast<Bomb*>(objectOfContact(contact));
    if (!bomb) return;
    Arrow* arrow = arrowOfContact(contact);
    // Swallowed: stopped for good this moment, so nothing (a pause closing) brings it back.
    if (arrow && !arrow->getIsStar()) arrow->stopNow();
    engine::PhysicsShape* hitting = getContactedObject(contact, false);
    // Set only for an arrow, not for a blast that sets off the next bomb, and before onHit so that
    // the bomb has it when it goes off.
    if (hitting && hitting->getCategoryBitmask() == categoryBits(Category::Arrow)) bomb->setIsFirst(true);
    bomb->onHit();
    onGameClear();
}

void GameScene::onContactFire(engine::PhysicsContact& contact) {
    // Fire stops to no star test, and the fire object is not looked up because nothing about it
    // changes.
    if (Arrow* arrow = arrowOfContact(contact)) arrow->onHit();
    SoundManager::getInstance()->playSE("se_fire");
}

void GameScene::onContactFugu(engine::PhysicsContact& contact) {
    // Arrows and blasts both puff the fish. Repeated hits are allowed, since the fish counts its
    // overlapping puffs.
    if (auto* fugu = dynamic_cast<Fugu*>(objectOfContact(contact))) fugu->onHit();
}

// --- clear and fail ---

void GameScene::onGameClear() {
    // Called in every update and again from girl and bomb contacts; this makes sure the clear is
    // recorded and paid once.
    if (m_ended) return;
    for (GameObject* object : m_objects) {
        if (object->getCategory() != Category::Girl) continue;
        auto* girl = dynamic_cast<GirlObject*>(object);
        // A single girl not yet hit is enough to keep the stage going.
        if (girl && !girl->getIsHit()) return;
    }
    m_ended = true;
    // With the bodies off, arrows still in flight hit nothing more behind the clear screen.
    for (GameObject* object : m_objects) setBodyEnabled(object, false);
    float gain = 0, total = 0;
    if (m_game->getIsEventStage()) {
        const int eventId = m_game->getEventRankingId();
        int target = m_game->getRanking(eventId).targetId;
        // An event pays one point for each target girl in the stage: ids 3, 5 and 3 with target 3
        // give 2.
        for (int girlId : m_game->stageGirls)
            if (m_game->getGirl(girlId).csbId == target) gain += 1;
        total = static_cast<float>(m_game->getRankingScore(eventId));
    } else {
        gain = static_cast<float>(m_stageHeart);
        total = static_cast<float>(m_game->getHeart());
    }
    // Kept in a local because the saved progress moves on below, while the clear screen needs the
    // value from before this clear.
    int progress = m_game->getTutorialProgress();
    if (m_clear) scheduleClearScreen(gain, total, progress);
    // The first clear moves the tutorial from none to first clear; a clear at any other progress
    // sets it to done.
    m_game->setTutorialProgress(progress == kTutorialNone ? kTutorialFirstClear : kTutorialDone);
    // The clear and its hearts (or its event points) in one save, written off this frame: a
    // clear is never paid without its record (the clear screen and the run's result wait for it).
    const bool event = m_game->getIsEventStage();
    // Only one of the two amounts is non-zero: hearts for a normal stage, points for an event.
    // Both totals above were read before this call.
    m_game->startRecordClear(event ? 0 : static_cast<int>(gain), event ? static_cast<int>(gain) : 0);
    // Last, so the listener is told only after the clear has been handed over for saving.
    finish(Result::kCleared);
}

// The clear screen shows half a second after the winning hit. Its count and its tutorial parts
// are set up in a frame of their own before that, so the hit's frame only records the clear.
void GameScene::scheduleClearScreen(float gain, float total, int progress) {
    ClearOverlay* clear = m_clear;
    auto* prepare =
        engine::CallFunc::create([this, gain, total, progress] { prepareClearScreen(gain, total, progress); });
    auto* show = engine::CallFunc::create([clear] {
        clear->getOverlayNode()->setVisible(true);
        clear->startAnimation();
    });
    // Set-up runs after 0.1 s and the screen shows 0.4 s later, 0.5 s after the hit in all.
    runAction(engine::Sequence::create(engine::DelayTime::create(kClearSetUpDelay), prepare,
                                       engine::DelayTime::create(kClearShowDelay - kClearSetUpDelay), show));
}

void GameScene::prepareClearScreen(float gain, float total, int progress) {
    // m_clear is not null here, because onGameClear schedules this only when there is an overlay.
    m_clear->initCountAnim(gain, total);
    m_clear->initUIforTutorial(progress);
    if (progress >= kTutorialDone || !m_guide.isActive()) return;
    // The guide calls back with a key and a button name for the buttons on its own layer. Key 13
    // leads to the next stage and any other key to the gacha.
    m_guide.prepareClear(m_clear, progress, [this](int key, const std::string& name) {
        addBtnDefaultInfo(key, m_guide.getLayer(), name);
        registerBtnFuncEnded(key, [this, key](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            if (key == 13) pushStageNext(sender, type);
            else pushGacha(sender, type);
        });
    });
}

void GameScene::onGameFailed() {
    if (m_ended) return;
    // From here on a late hit can no longer turn the failure into a clear, and the menu stays
    // shut.
    m_ended = true;
    // The result is reported at once; only the failed screen waits half a second.
    finish(Result::kFailed);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
        const StageOverlays& overlays = StageOverlays::get();
        if (!overlays.createFailed || !getParent()) return;
        engine::Node* failed = overlays.createFailed([] {
            // Must come before the restart, because the new layer's init reads the flag to decide
            // whether the hit girls are kept.
            GameManager::sharedGameManager()->setIsResetGirl(false);
            restartStage();
        });
        if (!failed) return;
        failed->setName("failed");
        getParent()->addChild(failed, 7);
    })));
}

void GameScene::finish(Result result) {
    // Stored even when nobody listens.
    m_result = result;
    if (s_onResult) s_onResult(result);
}

// --- pause and buttons ---

void GameScene::pauseAll(bool pause) {
    if (m_player) {
        m_player->pauseArrows(pause);
        m_player->pauseAnim(pause);
        // The pull sound is stopped when the menu opens in the middle of a drag, since pushMenu
        // drops that drag and no release will follow.
        if (pause && !m_player->getIsEnablePlayLoopSE()) m_player->stopSePull();
    }
    // Every animation of the stage stops, on the children too: a box, star or bomb must not
    // finish vanishing behind the menu.
    for (Wall* wall : m_walls) pauseTree(wall, pause);
    for (GameObject* object : m_objects) {
        pauseTree(object, pause);
        if (auto* girl = dynamic_cast<GirlObject*>(object)) girl->pauseWaitAnim(pause);
    }
    pause ? disableObjectBodies() : restoreObjectBodies();
}

void GameScene::disableObjectBodies() {
    m_bodiesOnAtPause.clear();
    for (GameObject* object : m_objects) {
        engine::PhysicsBody* body = object->getPhysicsBody();
        // A body that is already off is not noted, so closing the menu will not turn it on.
        if (!body || !body->isEnabled()) continue;
        m_bodiesOnAtPause.push_back(object);
        body->setEnabled(false);
    }
}

void GameScene::restoreObjectBodies() {
    // Only what was on and is still there: an opened box, a taken star, a spent bomb or a used
    // switch stays used (a used-up gimmick hides itself).
    for (GameObject* object : m_bodiesOnAtPause)
        if (object->isVisible()) setBodyEnabled(object, true);
    m_bodiesOnAtPause.clear();
}

void GameScene::pushMenu(engine::Ref*, engine::ui::Widget::TouchEventType) {
    // No menu once the stage has ended, and a second press while it is open does nothing; a second
    // pauseAll would empty the list of bodies to restore.
    if (m_ended || m_paused) return;
    if (m_game->isEnableShowAdAndCountdown(kAdMenu)) NendInterstitialModule::showNADInterstitialView();
    showRectangle(true);
    m_paused = true;
    // The finger may still be down. Its release then finds no drag and shoots nothing behind the
    // menu.
    m_dragging = false;
    pauseAll(true);
    // Built on the first pause and reused for the later ones.
    if (!m_pausePopup) {
        m_pausePopup = engine::CSLoader::createNode(m_pausePath);
        if (!m_pausePopup || !getParent()) return;
        getParent()->addChild(m_pausePopup, 7);
    }
    m_pausePopup->setVisible(true);
    if (engine::ActionTimeline* timeline = playOnce(m_pausePopup, m_pausePath, m_pauseIn)) {
        // The buttons get their handlers only when the opening animation reaches its last frame,
        // so a press during it does not close or leave a half-open menu.
        timeline->setLastFrameCallFunc([this, timeline] {
            timeline->setLastFrameCallFunc(nullptr);
            auto close = [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { pushClose(s, t); };
            addBtnDefaultInfo(20, m_pausePopup, "//btn_close");
            registerBtnFuncEnded(20, close);
            addBtnDefaultInfo(21, m_pausePopup, "//btn_continue");
            registerBtnFuncEnded(21, close);
            addBtnDefaultInfo(12, m_pausePopup, "//btn_retry");
            registerBtnFuncEnded(12, [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { pushReload(s, t); });
            addBtnDefaultInfo(8, m_pausePopup, "//btn_stage");
            registerBtnFuncEnded(8, [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { pushStageSelect(s, t); });
        });
    }
    if (auto* ad = childAt(m_pausePopup, "ad_area2")) ad->setVisible(true);
}

void GameScene::pushClose(engine::Ref*, engine::ui::Widget::TouchEventType) {
    // Close and continue share this handler; a second press during the closing animation stops
    // here.
    if (!m_paused) return;
    m_paused = false;
    pauseAll(false);
    playOnce(m_pausePopup, m_pausePath, m_pauseOut);
    if (auto* ad = childAt(m_pausePopup, "ad_area2")) ad->setVisible(false);
    showRectangle(false);
}

void GameScene::pushReload(engine::Ref*, engine::ui::Widget::TouchEventType) {
    // Takes the rectangle away and brings the banner back before the scene is replaced, as it may
    // still be up from the pause menu.
    showRectangle(false);
    restartStage();
}

void GameScene::pushStageSelect(engine::Ref*, engine::ui::Widget::TouchEventType) {
    showRectangle(false);
    const StageOverlays& overlays = StageOverlays::get();
    // Without a stage select screen to show, the running scene stays.
    if (engine::Scene* scene = overlays.createStageSelect ? overlays.createStageSelect() : nullptr)
        engine::Director::getInstance()->replaceScene(scene);
}

void GameScene::pushStageNext(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (m_clear) m_clear->pushStageNext(sender, type);
}

void GameScene::pushGacha(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // Set before the overlay takes over, so whatever it opens can already see the flag.
    m_game->setIsTutorialGacha(true);
    if (m_clear) m_clear->pushGacha(sender, type);
}

void GameScene::setTutorial(engine::Node* layer) {
    if (!layer) return;
    // Fills the tutorial's header with the same counts as the ordinary one; its buttons get no
    // handlers while the progress is this low.
    initHeaderInfo(childAt(layer, "header"));
    // The guide receives the stage's objects, so the stage has to be loaded before the tutorial is
    // attached.
    m_guide.attach(layer, m_objects);
}
