#include "screens/ClearScreen.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "core/Director.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SoundManager.h"
#include "data/StringUtil.h"
#include "gameplay/GameScene.h"
#include "gameplay/GirlObject.h"
#include "layout/ActionTimeline.h"
#include "layout/CSLoader.h"
#include "render/ParticleSystem.h"
#include "screens/TitleScene.h"
#include "ui/Text.h"

using MLUtil::StringUtil;

namespace {

constexpr int kGirlTag = 1;
constexpr int kMaxShownHearts = 999;

// Timeline frames of the clear layout.
constexpr int kEntranceStart = 1, kEntranceEnd = 12;
constexpr int kLogoStart = 13, kLogoEnd = 33;
constexpr int kGirlsStart = 34, kGirlsEnd = 80;
constexpr int kClosingStart = 81;

enum ButtonKey { kKeyReturn = 3, kKeyGacha = 4, kKeyNext = 13 };

/// Follows a path of direct children; null as soon as one is missing.
engine::Node* childAt(engine::Node* from, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (!from) return nullptr;
        from = from->getChildByName(name);
    }
    return from;
}

void runParticle(engine::Node* parent, const char* name, bool run) {
    auto* particle = dynamic_cast<engine::ParticleSystem*>(parent ? parent->getChildByName(name) : nullptr);
    if (!particle) return;
    if (run) particle->resetSystem();
    else particle->stopSystem();
}

void setVisibleAt(engine::Node* root, std::initializer_list<const char*> names, bool visible) {
    if (engine::Node* node = childAt(root, names)) node->setVisible(visible);
}

std::string girlLayoutPath(int csbId) { return "res/girl_" + StringUtil::zeroPadNumber(csbId, 2) + ".csb"; }

/// A girl layout with its own timeline bound, playing `animation` (or only its last frame).
engine::Node* createGirl(const std::string& path, const char* animation, bool lastFrameOnly) {
    engine::Node* girl = engine::CSLoader::createNode(path);
    if (!girl) return nullptr;
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(path);
    if (!timeline) return girl;
    girl->runAction(timeline);
    engine::AnimationInfo info = timeline->getAnimationInfo(animation);
    if (lastFrameOnly) timeline->gotoFrameAndPlay(std::max(info.startIndex, info.endIndex - 1), info.endIndex, false);
    else timeline->play(animation, false);
    return girl;
}

}  // namespace

ClearScreen* ClearScreen::create() { return engine::createWithInit<ClearScreen>(); }

ClearScreen::ClearScreen() : m_game(GameManager::sharedGameManager()) {}

ClearScreen::~ClearScreen() {
    if (m_countActions) m_countActions->release();
    if (m_timeline) m_timeline->release();
}

bool ClearScreen::init() {
    if (!Node::init()) return false;
    // Without its layout the screen still counts: the stage's reward must not depend on a picture.
    m_root = engine::CSLoader::createNode(m_layoutPath);
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);
    m_timeline = engine::CSLoader::createTimeline(m_layoutPath);
    if (m_timeline) {
        m_timeline->retain();
        m_root->runAction(m_timeline);
    }
    runParticle(m_root->getChildByName("clear_logo"), "Particle_1", false);
    findTexts();
    if (m_game->getIsEventStage()) initEventIcons();
    m_tutorialDone = m_game->getTutorialProgress() > kTutorialFirstClear;
    return true;
}

void ClearScreen::findTexts() {
    m_stageHeartText = dynamic_cast<engine::ui::Text*>(childAt(m_root, {"Clear_No_stage_62", "clear_stg_heart", "Crea_No_stg_00"}));
    m_totalHeartText = dynamic_cast<engine::ui::Text*>(childAt(m_root, {"Clear_No_total", "clear_total", "Clear_total_No_00"}));
    for (engine::ui::Text* text : {m_stageHeartText, m_totalHeartText}) {
        if (!text) continue;
        text->setAnchorPoint({0.5f, 0.5f});
        text->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    }
}

// On an event stage the counts are girls hit, so the heart icons become the event's girl.
void ClearScreen::initEventIcons() {
    engine::Node* stageHeart = childAt(m_root, {"Clear_No_stage_62", "clear_stg_heart"});
    engine::Node* stageIcon = childAt(stageHeart, {"Clear_No_heart"});
    engine::Node* totalBox = childAt(m_root, {"Clear_No_total", "clear_total", "Clear_total_1"});
    engine::Node* totalIcon = childAt(totalBox, {"Clear_No_heart_2"});
    struct Spot { engine::Node* parent; engine::Node* icon; float drop; float scale; };
    for (const Spot& spot : {Spot{stageHeart, stageIcon, 120, 0.25f}, Spot{totalBox, totalIcon, 90, 0.2f}}) {
        if (!spot.parent || !spot.icon) continue;
        engine::Node* head = getGirlHead();
        if (!head) continue;
        head->setPosition(spot.icon->getPosition() - engine::Vec2(0, spot.drop));
        head->setScale(spot.scale);
        spot.parent->addChild(head);
        spot.icon->setVisible(false);
    }
}

engine::Node* ClearScreen::getGirlHead() {
    auto ranking = m_game->rankings.find(1);
    int targetId = ranking == m_game->rankings.end() ? 1 : ranking->second.targetId;
    engine::Node* girl = createGirl(girlLayoutPath(targetId), "hit_wait", true);
    if (!girl) return nullptr;
    if (engine::Node* body = girl->getChildByName("body")) body->setVisible(false);
    for (const char* name : {"Particle_Hit1", "Particle_Hit2", "Particle_HitAfter"}) runParticle(girl, name, false);
    return girl;
}

void ClearScreen::initGirlAnim(int count) {
    if (count > 4) count = 1;
    if (count == 4) {
        if (engine::Node* bg = childAt(m_root, {"chara_BG", "Clear_chara_BG"})) bg->setScaleX(1.0f);
    }
    std::string letter = count % 2 == 1 ? "E" : "O";
    engine::Node* group = m_root->getChildByName("clear_gial_" + letter);
    m_girlSlots.clear();
    for (int i = 1; group && i <= count; ++i) {
        if (engine::Node* slot = group->getChildByName("girl_" + letter + "_" + StringUtil::zeroPadNumber(i, 2)))
            m_girlSlots.push_back(slot);
    }
    for (size_t k = 0; k < m_girlSlots.size(); ++k) putGirl(m_girlSlots[k], k);
}

// Slot k shows the k-th girl of the stage, in the layout her girl record names.
void ClearScreen::putGirl(engine::Node* slot, size_t k) {
    if (k >= m_game->stageGirls.size() || !m_game->stageGirls[k]) {
        engine::log("clear screen: the stage has no girl %zu to show", k + 1);
        return;
    }
    auto record = m_game->girls.find(m_game->stageGirls[k]->getId());
    int csbId = record == m_game->girls.end() ? Girl().csbId : record->second.csbId;
    engine::Node* holder = slot->getChildByName("clear_gial_1");
    engine::Node* girl = holder ? createGirl(girlLayoutPath(csbId), "hit_wait", false) : nullptr;
    if (!girl) return;
    girl->setTag(kGirlTag);
    holder->removeAllChildren();
    holder->addChild(girl);
    girl->setScale(0.4f);
    girl->setPosition(62, 0);
    runParticle(girl, "Particle_HitAfter", false);
}

void ClearScreen::initCountAnim(float gain, float totalBefore) {
    updateStageHeart(static_cast<int>(gain));
    updateTotalHeart(static_cast<int>(totalBefore));
    std::vector<engine::FiniteTimeAction*> steps;
    for (int i = 0; i < 10; ++i) {
        steps.push_back(engine::DelayTime::create(m_countDuration / 10));
        int value = std::min(kMaxShownHearts, static_cast<int>(totalBefore + gain / 10 * static_cast<float>(i + 1)));
        steps.push_back(engine::CallFunc::create([this, value] { updateTotalHeart(value); }));
    }
    steps.push_back(engine::CallFunc::create([this] { finishCount(); }));
    if (m_countActions) m_countActions->release();
    m_countActions = engine::Sequence::createWithVector(steps);
    if (m_countActions) m_countActions->retain();
}

void ClearScreen::updateStageHeart(int n) {
    if (m_stageHeartText) m_stageHeartText->setString(StringUtil::zeroPadNumber(n, 2));
}

void ClearScreen::updateTotalHeart(int n) {
    int shown = std::min(n, kMaxShownHearts);
    if (m_totalHeartText) m_totalHeartText->setString(StringUtil::zeroPadNumber(shown, 3));
    // On event stages the counter is the event score. The 999 cap limits what a clear pays; it
    // never takes away hearts the player already holds above it.
    if (m_game->getIsEventStage() || shown <= m_game->getHeart()) return;
    m_game->setHeart(shown);
}

void ClearScreen::initUIforTutorial(int progress) {
    if (progress == kTutorialNone) setVisibleAt(m_root, {"crear_btn", "btn_next"}, false);
    if (progress == kTutorialFirstClear) setVisibleAt(m_root, {"clear_AllBtm", "btn_gacha"}, false);
}

engine::Node* ClearScreen::getNextButton(int progress) {
    if (progress > kTutorialNone) return childAt(m_root, {"clear_AllBtm", "btn_gacha"});
    return m_root->getChildByName("dummy");
}

void ClearScreen::startAnimation() {
    playRange(kEntranceStart, kEntranceEnd, [this] {
        runParticle(m_root->getChildByName("clear_logo"), "Particle_1", true);
        playRange(kLogoStart, kLogoEnd, [this] {
            showGirls();
            playRange(kGirlsStart, kGirlsEnd, [this] { startCount(); });
        });
    });
    advanceEventProgress();
    SoundManager::getInstance()->playSE("se_clear");
}

void ClearScreen::playRange(int start, int end, std::function<void()> atEnd) {
    if (!m_timeline) {
        if (atEnd) atEnd();
        return;
    }
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    m_timeline->gotoFrameAndPlay(start, end, false);
}

void ClearScreen::showGirls() {
    for (engine::Node* slot : m_girlSlots) {
        engine::Node* holder = slot->getChildByName("clear_gial_1");
        runParticle(holder ? holder->getChildByTag(kGirlTag) : nullptr, "Particle_HitAfter", true);
    }
}

void ClearScreen::startCount() {
    if (m_countStarted) return;
    m_countStarted = true;
    if (m_countActions) runAction(m_countActions);
    else finishCount();
}

void ClearScreen::finishCount() {
    int closingEnd = kClosingStart;
    if (m_timeline) closingEnd = std::max(kClosingStart, m_timeline->getAnimationInfo("Clear_in").endIndex + 1);
    if (m_tutorialAnim) m_tutorialAnim();
    playRange(kClosingStart, closingEnd, [this] { onClosingEnd(); });
}

void ClearScreen::onClosingEnd() {
    if (m_onComplete) m_onComplete();
    if (m_tutorialDone) {
        initBtn();
        registerButtons();
    }
    m_game->saveData();
    m_game->setScreenName("Clear");
}

void ClearScreen::registerButtons() {
    using Handler = void (ClearScreen::*)(engine::Ref*, TouchType);
    const std::pair<int, std::pair<const char*, Handler>> buttons[] = {
        {kKeyReturn, {"//btn_return", &ClearScreen::pushStageSelect}},
        {kKeyGacha, {"//btn_gacha", &ClearScreen::pushGacha}},
        {kKeyNext, {"//btn_next", &ClearScreen::pushStageNext}},
    };
    for (const auto& [key, button] : buttons) {
        addBtnDefaultInfo(key, m_root, button.first);
        Handler handler = button.second;
        registerBtnFuncEnded(key, [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    }
}

// A clear on an event stage moves the player on; the last stage of the loop starts the next loop.
void ClearScreen::advanceEventProgress() {
    if (!m_game->getIsEventStage()) return;
    auto ranking = m_game->rankings.find(1);
    const Ranking event = ranking == m_game->rankings.end() ? Ranking() : ranking->second;
    UserRanking& record = m_game->userRankings[1];
    record.saved = false;
    record.progress += 1;
    if (record.progress != event.stageEnd - event.stageTop + 1) return;
    m_isEventFinalStage = m_game->getCurrentRankingLoopReward().quantity > 0;
    record.loopCount += 1;
    record.progress = 0;
}

void ClearScreen::pushStageSelect(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    exitScene([] {
        if (engine::Scene* title = TitleScene::createScene()) engine::Director::getInstance()->replaceScene(title);
    });
}

void ClearScreen::pushStageNext(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    int stage = m_game->getStageNumber();
    if (stage >= m_game->getNewestUnlockStage()) {
        engine::log("clear screen: stage %d is locked; more stages must be cleared first", stage + 1);
        return;
    }
    if (!m_game->isExistsStageById(stage + 1)) {
        engine::log("clear screen: stage %d is not released yet", stage + 1);
        return;
    }
    if (m_nextPressed) return;
    m_nextPressed = true;
    exitScene([this, stage] {
        m_game->setStageNumber(stage + 1);
        if (engine::Scene* next = GameScene::createScene()) {
            engine::Director::getInstance()->replaceScene(next);
            return;
        }
        // The next stage cannot start (it said why): the clear screen stays as it was.
        m_game->setStageNumber(stage);
        m_nextPressed = false;
        m_leaving = false;
    });
}

void ClearScreen::pushGacha(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    engine::log("clear screen: the gacha is not open yet; staying on the clear screen");
}

void ClearScreen::exitScene(std::function<void()> next) {
    if (m_leaving || !next) return;
    m_leaving = true;
    next();
}
