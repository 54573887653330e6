#include "screens/FailedScreen.h"

#include <cstdio>
#include <map>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "core/Director.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/SoundManager.h"
#include "data/StringUtil.h"
#include "gameplay/GameScene.h"
#include "gameplay/Obstacle.h"
#include "gameplay/ObstacleInfo.h"
#include "layout/ActionTimeline.h"
#include "layout/CSLoader.h"
#include "render/Sprite.h"
#include "screens/TitleScene.h"
#include "ui/Text.h"

namespace {

enum ButtonKey { kKeyReturn = 3, kKeyReward = 14, kKeyRetry = 12, kKeyHeart = 19, kKeyClose = 20, kKeyCancel = 22, kKeyOK = 23 };

constexpr float kContinueDelay = 0.4f;

/// A node by a path of direct children ("a/b/c"); null as soon as one is missing.
engine::Node* childAt(engine::Node* from, const std::string& path) {
    size_t begin = 0;
    while (from && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        from = from->getChildByName(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return from;
}

std::string formatted(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool hasPlainNames(const ObstacleInfo& info) {
    bool plain = MLUtil::StringUtil::isPlainName(info.csbName) && MLUtil::StringUtil::isPlainName(info.imageName);
    for (const std::string& serif : info.serifs) plain = plain && MLUtil::StringUtil::isPlainName(serif);
    return plain;
}

void replaceWith(engine::Scene* scene) {
    if (scene) engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

FailedScreen* FailedScreen::create() { return engine::createWithInit<FailedScreen>(); }

FailedScreen::FailedScreen() : m_game(GameManager::sharedGameManager()) {}

FailedScreen::~FailedScreen() {
    if (m_timeline) m_timeline->release();
}

bool FailedScreen::init() {
    if (!Node::init()) return false;
    // Without its layout the screen still works: continuing must not depend on a picture.
    m_root = engine::CSLoader::createNode(m_layoutPath);
    if (!m_root) m_root = engine::Node::create();
    addChild(m_root);
    m_timeline = engine::CSLoader::createTimeline(m_layoutPath);
    if (m_timeline) {
        m_timeline->retain();
        m_root->runAction(m_timeline);
    }
    m_root->removeChildByName("FileNode_1");
    addObstacle(failedObstacle());
    playAnimation("failed_in", [this] {
        initBtn();
        registerButtons({kKeyReturn, kKeyRetry, kKeyHeart});
    });
    SoundManager::getInstance()->playSE("se_gameover");
    initTexts();
    m_game->setScreenName("Failed");
    return true;
}

// The obstacle that stopped the last arrow, or the default one when no obstacle did.
ObstacleInfo FailedScreen::failedObstacle() const {
    ObstacleInfo info = m_game->getFailedObsInfo();
    if (!info.serifs.empty()) return info;
    auto key = m_game->words.find("defFailedJammer");
    auto jammer = key == m_game->words.end() ? m_game->jammers.end() : m_game->jammers.find(key->second);
    return jammer == m_game->jammers.end() ? ObstacleInfo() : jammer->second;
}

void FailedScreen::addObstacle(const ObstacleInfo& info) {
    engine::Node* holder = m_root->getChildByName("Failed_chara_");
    if (!holder || info.csbName.empty()) return;
    // The names come from downloaded data: they may pick a layout or picture, never a path.
    if (!hasPlainNames(info)) {
        engine::log("failed screen: obstacle \"%s\" has a name that is not a plain name; none is shown", info.csbName.c_str());
        return;
    }
    engine::Node* obstacle = engine::CSLoader::createNode("res/" + info.csbName + ".csb");
    if (!obstacle) return;
    int colour = m_game->getAreaColorId(m_game->getStageNumber());
    auto* figure = dynamic_cast<engine::Sprite*>(obstacle->getChildByName("gimmick_selif_Girl"));
    info.showFigure(figure, colour);
    auto* line = dynamic_cast<engine::Sprite*>(childAt(obstacle, "com/gimmick_selif_Girl_A01_1"));
    std::string linePath = info.getSerifPath(colour);
    if (line && !linePath.empty()) line->setTexture(linePath);
    holder->removeAllChildren();
    holder->addChild(obstacle);
    obstacle->setPosition(39, 208);
}

void FailedScreen::initTexts() {
    setText("POP_heart/pop_anim/stage_No_00", formatted("ハートを%02d個消費して\n続きから遊ぶ？", m_game->getContinueCost()));
    setText("POP_heart/pop_anim/heart_no/heart_text", formatted("%02d", m_game->getHeart()));
}

void FailedScreen::setText(const std::string& path, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(childAt(m_root, path))) label->setString(text);
}

void FailedScreen::playAnimation(const std::string& name, std::function<void()> atEnd) {
    if (!m_timeline || !m_timeline->IsAnimationInfoExists(name)) {
        if (atEnd) atEnd();
        return;
    }
    m_timeline->setLastFrameCallFunc(std::move(atEnd));
    m_timeline->play(name, false);
}

void FailedScreen::registerButtons(std::initializer_list<int> keys) {
    using Handler = void (FailedScreen::*)(engine::Ref*, TouchType);
    static const std::map<int, std::pair<const char*, Handler>> buttons = {
        {kKeyReturn, {"//btn_return", &FailedScreen::pushStageSelect}},
        {kKeyRetry, {"//btn_retry", &FailedScreen::pushRetry}},
        {kKeyHeart, {"//btn_heart", &FailedScreen::pushHeart}},
        {kKeyClose, {"//btn_close", &FailedScreen::pushClose}},
        {kKeyCancel, {"//btn_no", &FailedScreen::pushCancel}},
        {kKeyOK, {"//btn_yes", &FailedScreen::pushOK}},
        {kKeyReward, {"//btn_reward", &FailedScreen::pushReward}},
    };
    for (int key : keys) {
        const auto& [name, handler] = buttons.at(key);
        addBtnDefaultInfo(key, m_root, name);
        registerBtnFuncEnded(key, [this, handler = handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    }
}

bool FailedScreen::hasHeartsToContinue() const { return m_game->getHeart() >= m_game->getContinueCost(); }

void FailedScreen::exitScene(std::function<void()> next) {
    if (!next) return;
    next();
}

void FailedScreen::pushStageSelect(engine::Ref*, TouchType) {
    exitScene([] { replaceWith(TitleScene::createScene()); });
}

void FailedScreen::pushRetry(engine::Ref*, TouchType) {
    exitScene([] { replaceWith(GameScene::createScene()); });
}

// The hearts-earning way out goes where the rewarded video is offered.
void FailedScreen::pushReward(engine::Ref* sender, TouchType type) { pushStageSelect(sender, type); }

void FailedScreen::pushHeart(engine::Ref*, TouchType) {
    playAnimation(hasHeartsToContinue() ? "pop_in" : "pop_notHeart_in",
                  [this] { registerButtons({kKeyClose, kKeyCancel, kKeyOK, kKeyReward}); });
}

void FailedScreen::pushClose(engine::Ref*, TouchType) {
    playAnimation(hasHeartsToContinue() ? "pop_out" : "pop_notHeart_out", nullptr);
}

void FailedScreen::pushCancel(engine::Ref* sender, TouchType type) { pushClose(sender, type); }

void FailedScreen::pushOK(engine::Ref*, TouchType) {
    // Checked here too, not only by hiding the yes button: hearts must never go below zero.
    if (!hasHeartsToContinue()) {
        engine::log("failed screen: %d hearts cannot pay a continue of %d", m_game->getHeart(), m_game->getContinueCost());
        return;
    }
    if (!m_onContinue) {
        engine::log("failed screen: no continue is set up; the hearts are kept");
        return;
    }
    m_game->addHeart(-m_game->getContinueCost());
    m_game->saveData();
    setText("POP_heart/pop_anim/heart_no/heart_text", std::to_string(m_game->getHeart()));
    runAction(engine::Sequence::create(engine::DelayTime::create(kContinueDelay), engine::CallFunc::create([this] {
        if (m_onContinue) m_onContinue(this);
    })));
}
