/*
 * Runs one lever-pull draw: an entrance, a drag that pulls the lever, the draw, its animation, and
 * the result with its buttons. m_phase moves from ready through drawing and result to leaving, and
 * the start of a touch and the button handlers test it before acting. recordDraw stores the draw
 * first; the animations then only show m_drawnId and m_evolvedId. Control passes from stage to
 * stage through the end callbacks of timeline stretches, so a stretch that is cut off needs
 * another way on, as skipAnimation gives. Nothing here sets the phase back to ready: another draw
 * needs a new scene.
 */
#include "screens/GachaScene.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Text.h"
#include "native/CommonNativeBridge.h"
#include "screens/ScreenLinks.h"
#include "state/ShareUtil.h"
#include "state/SoundManager.h"
#include "ui/PopupShare.h"
#include "ui/RewardButton.h"
#include "ui/SceneNodes.h"

using SceneNodes::childAt;
using SceneNodes::setText;
using SceneNodes::setVisibleAt;

namespace {

enum ButtonKey { kKeyBack = 3, kKeyGacha = 4, kKeyChara = 6, kKeyStage = 8, kKeyReward = 14, kKeyCamera = 16 };

const char* const kRootCsb = "res/Gacha.csb";
const char* const kArrowCsb = "res/gacha_arrow.csb";
const char* const kResultCsb = "res/gacha_result.csb";
const char* const kGirlCsb = "res/gacha_girl.csb";
const char* const kEffectCsb = "res/gacha_ef.csb";
const char* const kMascotCsb = "res/gacharu.csb";
const char* const kEventPopCsb = "res/gacha_event_POP.csb";
const char* const kShareHeartCsb = "res/share_heart.csb";
const char* const kScreenshot = "screenshot.jpg";
// A pull past this measure draws; the knob follows the finger at most this far.
constexpr float kPullThreshold = 70;
constexpr float kPullMax = 100;
constexpr float kKnobReadyGrowth = 1.25f;
constexpr int kShareModeGacha = 2;

// Kept inside a function so that it is built at first use, whatever the order in which other
// statics start. While it is empty, getGachaResult seeds from urandomSeed.
GachaScene::SeedSource& seedSource() {
    static GachaScene::SeedSource source;
    return source;
}

uint32_t urandomSeed() {
    uint32_t seed = 0;
    if (FILE* device = std::fopen("/dev/urandom", "rb")) {
        size_t got = std::fread(&seed, sizeof seed, 1, device);
        std::fclose(device);
        // fread counts whole items, so 1 means that all four bytes arrived; a short read falls
        // through to the random device.
        if (got == 1) return seed;
    }
    engine::log("gacha: /dev/urandom could not be read; seeding from the random device");
    return std::random_device{}();
}

// The draw-independent visual chances share one generator, seeded once per run.
std::mt19937& sharedRandom() {
    static std::mt19937 random(std::random_device{}());
    return random;
}

// stopAllActions ends only the node's own actions, and the layout's parts run theirs on nodes
// below the root, so the whole tree is walked.
void stopActionsIn(engine::Node* node) {
    if (!node) return;
    node->stopAllActions();
    for (engine::Node* child : node->getChildren()) stopActionsIn(child);
}

void stopParticle(engine::Node* node) {
    // The cast gives null for a missing node as well as for one of another type, so callers may
    // pass the result of a lookup unchecked.
    if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node)) particle->stopSystem();
}

void restartParticle(engine::Node* node) {
    if (auto* particle = dynamic_cast<engine::ParticleSystem*>(node)) particle->resetSystem();
}

}  // namespace

engine::Scene* GachaScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    GachaScene* layer = engine::createWithInit<GachaScene>();
    // Without its layer there is no gacha: null, so the screen that led here stays (not a blank scene).
    if (!scene || !layer) {
        engine::log("gacha: the scene cannot be built (is %s readable?)", kRootCsb);
        return nullptr;
    }
    scene->addChild(layer);
    return scene;
}

GachaScene::GachaScene() : m_game(GameManager::sharedGameManager()) {
    m_hearts.attach(this, 10, [this] { refreshAfterReward(); });
}

GachaScene::~GachaScene() {
    // The looping pull sound is not left playing by a scene that is gone.
    if (m_pullSePlaying) SoundManager::getInstance()->stopEffect(m_pullSeId);
}

// The source is asked once per draw, and each draw builds its own generator from the answer. A
// source that repeats a seed therefore repeats the ticket as long as the pool's total stays the
// same.
void GachaScene::setSeedSource(SeedSource source) { seedSource() = std::move(source); }

// Builds everything that shows before the first pull. The lever does not react yet: the touch
// listener comes with activateLever, at the end of the entrance.
bool GachaScene::init() {
    if (!Layer::init()) return false;
    setName("gacha");
    m_root = engine::CSLoader::createNode(kRootCsb);
    if (!m_root) return false;
    m_rootPlayer.bind(m_root, kRootCsb);
    findParticles();
    // Too few hearts for a draw hide the lever; refreshAfterReward can show it again.
    if (!m_game->isEnableGacha()) setVisibleAt(m_root, "arrow", false);
    playEntrance();
    addChild(m_root);
    RewardButton::init(childAt(m_root, "reward/reward_node"), false);
    if (!m_game->getIsTutorialGacha()) {
        int r = std::uniform_int_distribution<int>(1, 100)(sharedRandom());
        // getEyeBrow() works as a percentage: r runs from 1 to 100, so a value of 30 shows the
        // node for 71 to 100, which is 30 results in 100. A value of 0 never shows it and 100
        // always does. In the tutorial no number is rolled and the layout decides.
        setVisibleAt(m_root, "girl_robo/gacha_chara_all/head/gacha_C_head_MAYU_18", 100 - m_game->getEyeBrow() < r);
    }
    m_leverPlayer.bind(childAt(m_root, "arrow"), kArrowCsb);
    int leverStart = m_leverPlayer.startOf("arrow_gacha_anim");
    // Brings the lever to the first frame of its draw animation and leaves it there. The clamp
    // keeps an animation that starts at frame 0 from asking for frame -1.
    m_leverPlayer.playFrames(std::max(0, leverStart - 1), leverStart, nullptr);
    updateHeartText();
    if (auto* cost = dynamic_cast<engine::ui::Text*>(childAt(m_root, "girl_robo/Node_7/T_heart_00"))) {
        cost->setTextHorizontalAlignment(engine::TextHAlignment::Center);
        // The price shown is a text from the game's words, while recordDraw takes getGachaCost();
        // the two have to agree.
        cost->setString(m_game->getWord("gachaCostString"));
    }
    m_roboPlayer.bind(childAt(m_root, "girl_robo"), kGirlCsb);
    m_roboPlayer.play("robo_in", false);
    SoundManager::getInstance()->playBackgroundMusic("bgm_out", true);
    // Only the reward and back buttons work from the start; the result's own buttons are
    // registered when its animation has ended.
    m_buttons.addBtnDefaultInfo(kKeyReward, m_root, "//btn_reward");
    m_buttons.registerBtnFuncEnded(kKeyReward, [this](engine::Ref* s, TouchType t) { pushReward(s, t); });
    m_buttons.addBtnDefaultInfo(kKeyBack, m_root, "//btn_back");
    m_buttons.registerBtnFuncEnded(kKeyBack, [this](engine::Ref* s, TouchType t) { pushBack(s, t); });
    m_sharePopup = PopupShare::create(PopupShare::kWithScreenshot);
    // The scene goes on without the popup when it cannot be made; pushScreenShot checks for that.
    if (m_sharePopup) addChild(m_sharePopup, 10);
    m_game->setScreenName("Gacha");
    return true;
}

// The three effects are stopped as soon as they are found, so that none runs before its cue. The
// draw restarts the robot's, and an evolution restarts the other two.
void GachaScene::findParticles() {
    m_particleRobo = childAt(m_root, "girl_robo/Particle_1");
    m_particleKirakira = childAt(m_root, "result/Node_29/result_get_2/Particle_kirakira_2");
    m_particleResult = childAt(m_root, "result/Node_29/Particle_3");
    for (engine::Node* particle : {m_particleRobo, m_particleKirakira, m_particleResult}) stopParticle(particle);
}


void GachaScene::updateHeartText() {
    if (auto* hearts = dynamic_cast<engine::ui::Text*>(childAt(m_root, "gacha_heart_56/T_heart_00_0"))) {
        hearts->setTextHorizontalAlignment(engine::TextHAlignment::Center);
        hearts->setString(std::to_string(m_game->getShowHeart()));
    }
}

// The entrance in three stretches: the jingle starts on the third frame, the bubble on frame 13.
void GachaScene::playEntrance() {
    // The 12 and 13 below are frames of the whole root timeline, on the same scale as start and
    // end. If gacha_in moves within the layout, these numbers have to move with it.
    int start = m_rootPlayer.startOf("gacha_in"), end = m_rootPlayer.endOf("gacha_in");
    m_rootPlayer.playFrames(start, start + 1, [this, start, end] {
        if (m_firstJingle) SoundManager::getInstance()->playSE("se_gacha_gingle_a");
        // The flag is cleared whether or not the jingle played, so a second entrance would be
        // silent.
        m_firstJingle = false;
        m_rootPlayer.playFrames(start + 2, 12, [this, end] {
            showEventPop();
            m_rootPlayer.playFrames(13, end, [this] { activateLever(); });
        });
    });
}

void GachaScene::showEventPop() {
    // The bubble is built once and kept; a later call only sets its texts and plays it in again.
    // Without its layout the entrance still goes on to the lever.
    if (!m_eventPop) {
        m_eventPop = engine::CSLoader::createNode(kEventPopCsb);
        if (!m_eventPop) return;
        if (engine::Node* place = m_root->getChildByName("eve_pop")) m_eventPop->setPosition(place->getPosition());
        m_root->addChild(m_eventPop, 5);
        m_popPlayer.bind(m_eventPop, kEventPopCsb);
    }
    bool empty = isPoolEmpty();
    setText(m_eventPop, "gacha_com_1/Text_1", empty ? "いまはガチャを" : m_game->getWord("gachaEventPop1"));
    setText(m_eventPop, "gacha_com_1/Text_2", empty ? "ひけないみたい…" : m_game->getWord("gachaEventPop2"));
    m_eventPop->setVisible(true);
    m_popPlayer.play("eve_pop_in", false, [this] { m_popPlayer.play("eve_pop_wait", true); });
}

bool GachaScene::isPoolEmpty() const { return m_game->getGachaPool().empty(); }

// Runs when the entrance ends. The listener is added even when the hearts are short or the pool is
// empty, because onTouchBegan answers a touch in the first case with the shortage popup.
void GachaScene::activateLever() {
    initEventListener();
    // Tells refreshAfterReward that the entrance is over, so hearts earned from now on may bring
    // the lever back.
    m_leverActive = true;
    if (isPoolEmpty()) {
        // Nothing to draw: the lever stays put and the bubble says so.
        engine::log("gacha: the pool is empty; the lever is disabled");
        if (engine::Node* lever = m_root->getChildByName("arrow")) {
            // With cascading on, the parts below the lever fade with it; 110 of 255 is about 43
            // percent.
            lever->setCascadeOpacityEnabled(true);
            lever->setOpacity(110);
        }
    }
    m_mascotPlayer.bind(m_root->getChildByName("gacharu_tex"), kMascotCsb);
    // Leaving here keeps m_knob null, which is how refreshAfterReward knows that the lever was
    // never set up.
    if (!m_game->isEnableGacha()) {
        m_mascotPlayer.play("gacharu_out", false);
        return;
    }
    startMascotIdle();
    locateLever();
}

// The mascot blinks now and then: three pauses of 1 to 4 s, the same every time.
void GachaScene::startMascotIdle() {
    engine::Node* mascot = m_root->getChildByName("gacharu_tex");
    if (!mascot) return;
    std::mt19937 random(5489u);
    std::uniform_int_distribution<int> pause(1, 4);
    // Each pause is drawn in its own initialiser, and these run from left to right. Drawn as
    // arguments of Sequence::create, their order would be up to the compiler.
    float d1 = static_cast<float>(pause(random)), d2 = static_cast<float>(pause(random)), d3 = static_cast<float>(pause(random));
    auto wait = [this] { return engine::CallFunc::create([this] { m_mascotPlayer.play("gacharu_wait", false); }); };
    auto* round = engine::Sequence::create(engine::DelayTime::create(d1), wait(), engine::DelayTime::create(d2), wait(),
                                           engine::DelayTime::create(d3), wait());
    // The loop runs on the mascot node itself, so stopAllActions on that node ends it when a draw
    // starts.
    mascot->runAction(engine::RepeatForever::create(round));
}

// Records the rest positions from which placeLever measures, so it must run while the lever is at
// rest: called in the middle of a pull, it would take the pulled position for the rest. A knob
// that is found also marks the lever as set up.
void GachaScene::locateLever() {
    m_knob = childAt(m_root, "arrow/gacha_arrow/gacha_heart_56_0_1");
    m_arrowHead = childAt(m_root, "arrow/gacha_arrow/gacha_arrow01_0");
    m_line = childAt(m_root, "arrow/gacha_arrow/gacha_arrow_line01");
    if (m_knob) m_knobRest = m_knob->getPosition();
    if (m_knob) m_knobRestScale = m_knob->getScale();
    if (m_arrowHead) m_arrowHeadRest = m_arrowHead->getPosition();
}

void GachaScene::initEventListener() {
    // A second listener would handle each touch twice, and one pull would reach playGachaAnimation
    // two times.
    if (m_listening) return;
    m_listening = true;
    auto* touch = engine::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A touch taken away (a popup, the window) lets the lever go without drawing.
    touch->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        // The pull is zeroed and playGachaAnimation is not called, so a cancelled touch costs
        // nothing however far the lever was down.
        m_pull = 0;
        placeLever(0);
        stopPullSe();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

// Decides what a touch means in the present phase; only a touch answered with true goes on to move
// the lever. The shortage test comes before the pool test, so a player short of hearts gets the
// popup even when the pool is empty.
bool GachaScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touch || m_game->getIsPopShow()) return false;
    if (!m_game->isEnableGacha() && m_phase == kPhaseReady) {
        m_hearts.showShortage();
        return false;
    }
    // A tap during the draw skips its animation, except in the tutorial, where the draw plays to
    // its end.
    if (m_phase == kPhaseDrawing && !m_game->getIsTutorialGacha()) {
        skipAnimation();
        return false;
    }
    // The comparison relies on the order of the phases: those after the result take no touch.
    if (m_phase > kPhaseResult || (m_phase == kPhaseReady && isPoolEmpty())) return false;
    float height = engine::Director::getInstance()->getVisibleSize().height;
    float y = touch->getLocation().y;
    // A pull has to start between an eighth and a half of the screen's height: on a height of
    // 1400, above 175 and below 700.
    if (!(y > height / 8 && y < height / 2)) return false;
    m_touchStart = touch->getLocation();
    m_pull = 0;
    return true;
}

// Scales the distance to the screen, so that the same share of its height counts the same on every
// device. On a height of 1400 a drag of 280 measures 280 * 1400 / 1400 * 0.25 = 70, which is not
// yet past the threshold; on a height of 700, 140 gives the same 70.
float GachaScene::pullMeasure(const engine::Vec2& at) const {
    float height = engine::Director::getInstance()->getVisibleSize().height;
    return at.distance(m_touchStart) * 1400 / height * 0.25f;
}

void GachaScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // While the finger is above its starting point the lever, the measure and the sound stay as
    // they were.
    if (!touch || touch->getLocation().y > m_touchStart.y) return;
    // Set before placeLever, because lightLever reads it. It is not capped; only the visible drop
    // stops at kPullMax.
    m_pull = pullMeasure(touch->getLocation());
    if (m_pull > kPullThreshold) playPullSe();
    else stopPullSe();
    placeLever(std::min(m_pull, kPullMax));
}

void GachaScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The lever springs back before the pull is judged, so it is at rest when the draw animation
    // takes it over.
    placeLever(0);
    // The point of release decides, not the furthest point reached: a player who slides back to a
    // measure of 70 or less draws nothing.
    if (touch) m_pull = pullMeasure(touch->getLocation());
    stopPullSe();
    if (m_pull > kPullThreshold) playGachaAnimation();
    m_pull = 0;
}

// Takes a drop from 0 to kPullMax and sets each part from its rest value, so repeated calls do not
// add up. The line grows with the drop: 50 adds 0.5 to its vertical scale.
void GachaScene::placeLever(float drop) {
    if (m_knob) m_knob->setPosition(m_knobRest.x, m_knobRest.y - drop);
    if (m_arrowHead) m_arrowHead->setPosition(m_arrowHeadRest.x, m_arrowHeadRest.y - drop);
    if (m_line) m_line->setScaleY(drop / kPullMax + m_lineRestScale);
    // The test on drop puts the light out on release, when m_pull still holds the measure of the
    // last move.
    lightLever(drop > 0 && m_pull > kPullThreshold);
}

// Past the threshold the knob swells and the line turns gold: the sign that letting go draws,
// for a player who has the sound off.
void GachaScene::lightLever(bool ready) {
    const engine::Color3B colour = ready ? engine::Color3B(255, 206, 64) : engine::Color3B::white();
    if (m_knob) m_knob->setScale(m_knobRestScale * (ready ? kKnobReadyGrowth : 1.0f));
    for (engine::Node* part : {m_arrowHead, m_line}) {
        if (part) part->setColor(colour);
    }
}

void GachaScene::playPullSe() {
    // Moves past the threshold come many times in one pull. A second loop would overwrite
    // m_pullSeId, and the first could then no longer be stopped.
    if (m_pullSePlaying) return;
    m_pullSeId = SoundManager::getInstance()->playEffectLoop("se_pull");
    m_pullSePlaying = true;
}

void GachaScene::stopPullSe() {
    if (!m_pullSePlaying) return;
    SoundManager::getInstance()->stopEffect(m_pullSeId);
    m_pullSePlaying = false;
}

// Picks a character by weight: a ticket is drawn evenly and the pool says whose it is. It stores
// nothing; recordDraw does that.
int GachaScene::getGachaResult() {
    const WeightedPool pool = m_game->getGachaPool();
    // Must come before the draw: with a total of 0, the upper bound total() - 1 would wrap to a
    // huge number.
    if (pool.empty()) {
        engine::log("gacha: the pool is empty; nothing drawn");
        return 0;
    }
    std::mt19937 random(seedSource() ? seedSource()() : urandomSeed());
    // Both ends are included, so a total of 100 gives tickets 0 to 99.
    uint64_t ticket = std::uniform_int_distribution<uint64_t>(0, pool.total() - 1)(random);
    int id = pool.at(ticket);
    engine::log("key: %4d, characterId: %2d", static_cast<int>(ticket), id);
    return id;
}

void GachaScene::playGachaAnimation() {
    // A draw needs a ready lever, something to draw and the hearts to pay for it.
    if (m_phase != kPhaseReady || isPoolEmpty() || !m_game->isEnableGacha()) return;
    // A failed store returns before the phase changes, so the lever can be pulled again.
    if (!recordDraw()) return;
    // The counter shows the hearts the player has: the cost is gone the moment it is stored.
    updateHeartText();
    if (m_eventPop) m_popPlayer.play("eve_pop_out", false, [this] { m_eventPop->setVisible(false); });
    m_phase = kPhaseDrawing;
    // Ends the blinking loop, which would otherwise break into the mascot's exit.
    if (engine::Node* mascot = m_root->getChildByName("gacharu_tex")) mascot->stopAllActions();
    m_mascotPlayer.play("gacharu_out", false);
    auto drawn = m_game->getCharacters().find(m_drawnId);
    // An id without character data is reported with an empty name.
    NativeExt::CommonNativeBridge::sendEvent("Gacha", drawn == m_game->getCharacters().end() ? "" : drawn->second.name, "", 1);
    m_game->setViewCharaId(m_drawnId);
    int start = m_rootPlayer.startOf("gacha_anim_start"), end = m_rootPlayer.endOf("gacha_anim_start");
    // Three stretches of the root timeline set the cues: the robot's particles after frame 51, the
    // jingle after 75, and the result at the end. The robot and the lever play alongside without
    // callbacks, so the root alone leads on. The numbers are tied to the layout's frames.
    m_rootPlayer.playFrames(start, 51, [this, end] {
        restartParticle(m_particleRobo);
        m_rootPlayer.playFrames(52, 75, [this, end] {
            if (m_secondJingle) m_secondJingleId = SoundManager::getInstance()->playSE("se_gacha_gingle_b");
            m_secondJingle = false;
            m_rootPlayer.playFrames(76, end, [this] { playGachaResultAnimation(m_drawnId); });
        });
    });
    m_roboPlayer.play("gacha_anim", false);
    m_leverPlayer.play("arrow_gacha_anim", false);
}

// The copy, the evolution it earns and the cost are stored before the animation shows any of
// them: a window closed mid-draw keeps what the player paid for and saw. A draw that cannot be
// stored is put back and told; the lever stays ready and nothing is spent.
bool GachaScene::recordDraw() {
    // The caller must have checked that the pool is not empty: getGachaResult would give 0, and a
    // character 0 would be stored and paid for.
    bool stored = m_game->storeChange([this] {
        m_drawnId = getGachaResult();
        // The brackets create the entry for a first copy; later copies raise its count.
        UserCharacter& mine = m_game->userCharacters[m_drawnId];
        mine.id = m_drawnId;
        mine.count += 1;
        mine.isNew = true;
        mine.saved = false;
        // Has to follow the count above, because the new copy may be the one that completes the
        // set.
        m_evolvedId = findEvolution(m_drawnId);
        // findEvolution returns only characters of which the player has no copy, so this
        // overwrites no count.
        if (m_evolvedId > 0) m_game->userCharacters[m_evolvedId] = UserCharacter{m_evolvedId, true, 1, false};
        m_game->addHeart(-m_game->getGachaCost());
    }, "gacha draw");
    // These two belong to the scene and not to the game's data, so they are cleared by hand.
    if (!stored) m_drawnId = m_evolvedId = 0;
    return stored;
}

// Returns the character that the copies of charaId now earn, or 0. Say A needs 3 copies and B
// needs 5, with A first: the third copy gives A; at the fourth A is owned and B is looked at, but
// 4 is not 5; the fifth gives B.
int GachaScene::findEvolution(int charaId) const {
    const auto owned = [this](int id) {
        auto found = m_game->userCharacters.find(id);
        return found == m_game->userCharacters.end() ? 0 : found->second.count;
    };
    // The first character made from X that the player lacks; X's copies must meet its count exactly.
    for (const auto& [id, chara] : m_game->getCharacters()) {
        // Skips characters made from something else and those already owned.
        if (chara.materialId != charaId || owned(id) >= 1) continue;
        // The first one lacking decides, even with 0: later ones wait until it is owned. A
        // materialCount of 0 earns nothing.
        return chara.materialCount > 0 && owned(charaId) == chara.materialCount ? id : 0;
    }
    return 0;
}

// Jumps to the result of a draw that is already stored, so only pictures are skipped. The actions
// are stopped first: stopped later, the last frames started below would be lost as well.
void GachaScene::skipAnimation() {
    stopActionsIn(m_root);
    // Set at once, so that a second tap is not taken for another skip.
    m_phase = kPhaseResult;
    SoundManager::getInstance()->stopEffect(m_secondJingleId);
    // Keeps the jingle from starting if the skip came before its cue; the line above ends it if it
    // was already playing.
    m_secondJingle = false;
    if (m_eventPop) m_eventPop->setVisible(false);
    // Every part of the draw ends where the whole animation would leave it: the root's white
    // flash has faded and the robot and lever are gone, not frozen half way.
    showLastFrame(m_leverPlayer, "arrow_gacha_anim");
    showLastFrame(m_roboPlayer, "gacha_anim");
    showLastFrame(m_mascotPlayer, "gacharu_out");
    int end = m_rootPlayer.endOf("gacha_anim_start");
    // One more frame is played because the result opens from the callback at the end of a stretch.
    m_rootPlayer.playFrames(end, end + 1, [this] { playGachaResultAnimation(m_drawnId); });
}

void GachaScene::showLastFrame(TimelinePlayer& player, const char* animation) {
    int end = player.endOf(animation);
    // An end of 0 or less gives no frame to show, and the part stays as it is.
    if (end > 0) player.playFrames(end, end + 1, nullptr);
}

// Shows the result in one of two ways: a single card animation, or, when the draw completed an
// evolution, a longer one that turns the drawn character into the new one.
void GachaScene::playGachaResultAnimation(int charaId) {
    // Lets the result start once per scene, whichever of the full animation and the skip gets here
    // first.
    if (m_resultStarted) return;
    m_resultStarted = true;
    m_effectPlayer.bind(m_root, kEffectCsb);
    m_effectPlayer.play("effects_wait", true);
    m_phase = kPhaseResult;
    m_resultPlayer.bind(childAt(m_root, "result"), kResultCsb);
    auto evolved = m_game->getCharacters().find(m_evolvedId);
    // The evolution is shown only together with the character just drawn. With no evolution
    // m_evolvedId is 0, and a character that is not in the data takes the plain way.
    if (charaId != m_drawnId || evolved == m_game->getCharacters().end()) {
        m_shownId = charaId;
        updateGachaResult(charaId);
        updateUnlockResult(charaId);
        m_resultPlayer.play("result_in_1", false, [this] { onGachaAnimEnd(); });
        return;
    }
    const Character evolution = evolved->second;
    // From here the evolved character is the one shown: the share picture and the character button
    // use this id, not the drawn one.
    m_shownId = evolution.id;
    m_game->setViewCharaId(evolution.id);
    auto base = m_game->getCharacters().find(charaId);
    setText(m_root, "result/coment", "おや、" + (base == m_game->getCharacters().end() ? std::string() : base->second.name) + "の様子が…");
    for (const char* holder : {"result/Node_29/chara_1_2", "result/Node_29/chara_1_3"}) {
        engine::Node* node = childAt(m_root, holder);
        if (!node) continue;
        node->removeAllChildren();
        if (engine::Node* figure = engine::CSLoader::createNode(m_game->getCharaCsbPath(charaId))) {
            figure->setPosition(200, 0);
            figure->setScale(0.7f);
            node->addChild(figure);
        }
    }
    // The first card shows the drawn character and the second the evolved one; in the plain result
    // both get the same.
    updateGachaResult(charaId);
    updateUnlockResult(evolution.id);
    SceneNodes::setPicture(m_root, "result/Node_29/result_get_2/BG_chara_list01",
                           "res/images/BG_chara_list" + SceneNodes::twoDigits(evolution.unlockNum + 3) + ".png");
    int start = m_resultPlayer.startOf("result_in_2"), end = m_resultPlayer.endOf("result_in_2");
    // Worked out now and captured by value, because the local copy of the evolution is gone when
    // the callback runs.
    bool sparkle = evolution.unlockNum > 1;
    // 207, 208, 355 and 356 are frames of the result timeline: the evolution sound comes after 207
    // and the particles after 355. They have to follow a change in the layout.
    m_resultPlayer.playFrames(start, 207, [this, end, sparkle] {
        SoundManager::getInstance()->playSE("se_gacha_evolution");
        m_resultPlayer.playFrames(208, 355, [this, end, sparkle] {
            restartParticle(m_particleResult);
            if (sparkle) restartParticle(m_particleKirakira);
            m_resultPlayer.playFrames(356, end, [this] { onGachaAnimEnd(); });
        });
    });
}

void GachaScene::updateGachaResult(int charaId) { fillCard("result_get", "chara_1", charaId, true); }

void GachaScene::updateUnlockResult(int charaId) { fillCard("result_get_2", "chara_2", charaId, false); }

// Fills one of the two result cards: the figure, the texts and one count. The cards name their
// nodes differently for the same roles, so first picks the names.
void GachaScene::fillCard(const char* cardName, const char* charaNode, int charaId, bool first) {
    // An id below 1 shows character 1, so the card is never left without someone to look up.
    int id = charaId < 1 ? 1 : charaId;
    engine::Node* card = childAt(m_root, std::string("result/Node_29/") + cardName);
    if (!card) return;
    if (engine::Node* holder = card->getChildByName(charaNode)) {
        holder->removeAllChildren();
        if (engine::Node* figure = engine::CSLoader::createNode(m_game->getCharaCsbPath(id))) {
            figure->setPosition(250, 35);
            figure->setScale(0.7f);
            holder->addChild(figure);
            // The figure's layout carries its own idle animation, looped apart from the card's;
            // without it the figure stands still.
            if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(m_game->getCharaCsbPath(id))) {
                figure->runAction(timeline);
                timeline->play("chara_wait", true);
            }
        }
    }
    auto found = m_game->getCharacters().find(id);
    // An id without data falls back to a default Character instead of reading past the end of the
    // map.
    const Character chara = found == m_game->getCharacters().end() ? Character() : found->second;
    setText(card, "//main_name", chara.name);
    setText(card, "//sub_neme", chara.feel);
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(card, "//sub_text"))) {
        // Keeps the text in the box the layout gave it, so a long description wraps instead of
        // stretching the label.
        text->ignoreContentAdaptWithSize(false);
        text->setString(chara.description);
    }
    int need = m_game->getRequiredCharaCount(id);
    // Looked up with find, because the brackets would add an empty entry to the player's
    // characters just by showing a card.
    auto mine = m_game->userCharacters.find(id);
    int count = mine == m_game->userCharacters.end() ? 0 : mine->second.count;
    if (first) {
        for (const char* name : {"No_00_nomal", "sub_neme_0", "No_00_nomal_0", "sub_neme_0_0"}) SceneNodes::removeAt(card, "//" + std::string(name));
    }
    const char* ownedNumber = first ? "No_00_nomal_1" : "No_00_nomal_2";
    const char* ownedLabel = first ? "sub_neme_0_1" : "sub_neme_0_2";
    const char* needNumber = first ? "No_00" : "No_00_0";
    const std::vector<std::string> needLabels = first ? std::vector<std::string>{"sub_neme_2", "sub_neme_2_0", "sub_neme_3"}
                                                      : std::vector<std::string>{"sub_neme_2_0_0", "sub_neme_2_1", "sub_neme_3_0"};
    // -1 means that no count is required: the card shows how many copies the player has. Otherwise
    // it shows the required number, and the nodes for the owned count go.
    if (need == -1) {
        setText(card, std::string("//") + ownedNumber, SceneNodes::twoDigits(count));
        setVisibleAt(card, std::string("//") + ownedNumber, true);
        setVisibleAt(card, std::string("//") + ownedLabel, true);
        // Removed, not hidden: a later fill for the other case would not find these nodes. That
        // holds because playGachaResultAnimation fills each card once.
        SceneNodes::removeAt(card, std::string("//") + needNumber);
        for (const std::string& label : needLabels) SceneNodes::removeAt(card, "//" + label);
        return;
    }
    setText(card, std::string("//") + needNumber, SceneNodes::twoDigits(need));
    setVisibleAt(card, std::string("//") + needNumber, true);
    for (const std::string& label : needLabels) setVisibleAt(card, "//" + label, true);
    SceneNodes::removeAt(card, std::string("//") + ownedNumber);
    SceneNodes::removeAt(card, std::string("//") + ownedLabel);
}

// Opens the result to the player: only now do its buttons answer, so none can leave in the middle
// of the animation.
void GachaScene::onGachaAnimEnd() {
    if (m_resultSound) SoundManager::getInstance()->playSE("se_gacha_result_n");
    m_resultSound = false;
    registerResultButtons();
    engine::Node* marker = childAt(m_root, "result/Node_29/btn_camera/share_heart_node");
    if (marker && MLUtil::ShareUtil::getDailyShare()) {
        m_shareMarkPlayer.bind(marker, kShareHeartCsb);
        m_shareMarkPlayer.playFrames(1, 41, nullptr);
        // Sets the badge's timeline looping over the same frames for as long as the result stands.
        if (engine::ActionTimeline* timeline = m_shareMarkPlayer.timeline()) timeline->gotoFrameAndPlay(1, 41, true);
    } else if (marker) {
        marker->setVisible(false);
    }
    // The draw itself was stored by recordDraw; what changes here is the tutorial flag, which is
    // cleared before the save.
    m_game->setIsTutorialGacha(false);
    m_game->saveDataOrTell("gacha result");
    m_game->setScreenName("GachaResult");
}

void GachaScene::registerResultButtons() {
    // Registered once: the result shows again after every draw.
    if (m_buttons.hasButton(kKeyGacha)) return;
    m_buttons.bindEnded(kKeyGacha, m_root, "//btn_move_gacha", this, &GachaScene::pushGacha);
    m_buttons.bindEnded(kKeyCamera, m_root, "//btn_camera", this, &GachaScene::pushScreenShot);
    m_buttons.bindEnded(kKeyStage, m_root, "//btn_move_stage", this, &GachaScene::pushStage);
    m_buttons.bindEnded(kKeyChara, m_root, "//btn_move_chara", this, &GachaScene::pushChara);
}

void GachaScene::leave(const char* animation, std::function<void()> next) {
    // Set before the exit animation starts, so that further presses are refused while it plays and
    // next is not asked for twice.
    m_phase = kPhaseLeaving;
    m_rootPlayer.playPast(animation, 1, std::move(next));
}

void GachaScene::pushGacha(engine::Ref*, TouchType) {
    if (m_phase != kPhaseResult) return;
    // The hearts are checked before anything moves, so a player who cannot pay keeps the result on
    // screen.
    if (!m_game->isEnableGacha()) return m_hearts.showShortage();
    stopParticle(m_particleResult);
    if (m_particleResult) m_particleResult->setVisible(false);
    m_resultPlayer.play("result_out", false);
    // The new draw gets a fresh scene, because this one's phase and result flag are not set back.
    leave("gacha_out2", [] { ScreenLinks::showGacha(); });
}

void GachaScene::pushStage(engine::Ref*, TouchType) {
    if (m_phase != kPhaseResult || m_game->getIsPopShow()) return;
    m_resultPlayer.play("result_out", false);
    leave("gacha_out2", [] { ScreenLinks::showStageSelect(); });
}

void GachaScene::pushChara(engine::Ref* sender, TouchType type) {
    // The same test as in pushStage, made first so that a refused press does not change the
    // current character.
    if (m_phase != kPhaseResult || m_game->getIsPopShow()) return;
    m_game->setCurrentCharaId(m_shownId);
    pushStage(sender, type);
}

// Draws the card area into a picture file and opens the share popup once the file is saved. It
// works only while the result stands.
void GachaScene::pushScreenShot(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow() || m_phase <= kPhaseDrawing || m_phase == kPhaseLeaving || !m_sharePopup) return;
    engine::Node* cut = childAt(m_root, "result/cut");
    if (!cut) return;
    engine::Size size = cut->getContentSize();
    auto* picture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!picture) return;
    m_sharePopup->setSS_Size({size.width, size.height});
    engine::Vec2 corner = cut->convertToWorldSpace({0, 0});
    // The share button (and its badge) would show on the card's corner: not in the picture.
    engine::Node* camera = childAt(m_root, "result/Node_29/btn_camera");
    bool cameraShown = camera && camera->isVisible();
    if (camera) camera->setVisible(false);
    // Moves the whole scene so that the lower left corner of the cut area falls on the picture's
    // origin: a corner at (40, 300) puts the root at (-40, -300). This counts on the root resting
    // at (0, 0), where it is put back after drawing.
    m_root->setPosition(-corner.x, -corner.y);
    picture->beginWithClear(1, 1, 1, 1);
    picture->visitNode(m_root);
    picture->end();
    m_root->setPosition(0, 0);
    if (camera) camera->setVisible(cameraShown);
    // Captured by value, so the popup gets the character that was in the picture.
    int shown = m_shownId;
    bool saving = picture->saveToFile(kScreenshot, engine::RenderTexture::ImageFormat::Jpeg, false,
                                      [this, shown](engine::RenderTexture*, const std::string&) {
        m_root->setPosition(0, 0);
        m_sharePopup->setCharaId(shown);
        m_sharePopup->show(kScreenshot, kShareModeGacha);
        m_sharePopup->setOnCompleteCB([this] { setVisibleAt(m_root, "result/Node_29/btn_camera/share_heart_node", false); });
    });
    if (!saving) engine::log("gacha: the screenshot could not be written");
}

void GachaScene::pushBack(engine::Ref* sender, TouchType type) {
    // From the result the arrow leaves as ステージへ does.
    if (m_phase == kPhaseResult) return pushStage(sender, type);
    // While the draw plays or the scene is leaving, the arrow does nothing.
    if (m_phase != kPhaseReady) return;
    if (m_eventPop) m_popPlayer.play("eve_pop_out", false);
    leave("gacha_out", [] { ScreenLinks::showStageSelect(); });
}

void GachaScene::pushReward(engine::Ref*, TouchType) {
    // The video is offered only before the draw; afterwards pushGacha leads to the shortage popup
    // when hearts are missing.
    if (m_phase != kPhaseReady) return;
    m_game->setIsPopShow(false);
    m_hearts.playVideo();
}

void GachaScene::onCompleteVideo() { m_hearts.onRewarded(); }

void GachaScene::refreshAfterReward() {
    RewardButton::init(childAt(m_root, "reward/reward_node"), false);
    updateHeartText();
    // Hearts that arrive after the entrance bring the hidden lever back, ready to pull.
    if (m_leverActive && m_phase == kPhaseReady && m_game->isEnableGacha() && !m_knob) {
        setVisibleAt(m_root, "arrow", true);
        if (engine::Node* mascot = m_root->getChildByName("gacharu_tex")) mascot->setVisible(true);
        m_mascotPlayer.play("gacharu_wait", false);
        startMascotIdle();
        locateLever();
    }
}
