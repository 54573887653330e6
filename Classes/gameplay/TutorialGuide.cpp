/*
 * Steers the player through two tutorial stages by switching hands, message texts and layer
 * animations as the stage moves on. `attach` stores the layer, finds the message line and picks
 * the opening by the saved progress: a looping drag demonstration, or a still hand beside each
 * obstacle. Touches and hits then hide hands or change the words through `showWord`, which writes
 * to whatever node `m_text` points at. `prepareClear` leaves two callbacks with the clear overlay,
 * and the first of them moves `m_text` to the clear message. `attach` has to come first, since the
 * later steps work on the nodes it stored.
 */
#include "gameplay/TutorialGuide.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/ui/Text.h"
#include "gameplay/GameObject.h"
#include "gameplay/StageOverlays.h"
#include "state/GameManager.h"
#include "ui/SceneNodes.h"

using engine::Vec2;

namespace {

using SceneNodes::childAt;

// Creates a fresh timeline per call and plays the named animation without looping. A null target
// or a timeline that can't be created makes the call do nothing.
void playOnce(engine::Node* target, const std::string& file, const std::string& name) {
    engine::ActionTimeline* timeline = target ? engine::CSLoader::createTimeline(file) : nullptr;
    if (!timeline) return;
    target->runAction(timeline);
    timeline->play(name, false);
}

const Vec2 kAsideBubbleAt(230, 1390);
// Applies to the bubble picture alone: one of 900 by 300 would show as 378 by 246.
const Vec2 kAsideBubbleScale(0.42f, 0.82f);
const engine::Size kAsideTextArea(300, 150);
constexpr float kAsideFontSize = 32;
constexpr float kAsideCheerSize = 44;

// Stopping the actions ends the endless drag loop too, possibly in mid-fade, so the hand can keep
// a partial opacity. `prepareClear` restores it before showing the hand again.
void hide(engine::Node* hand) {
    if (!hand) return;
    hand->stopAllActions();
    hand->setVisible(false);
}

}  // namespace

GameManager* TutorialGuide::game() const { return GameManager::sharedGameManager(); }

// A null layer leaves the guide inactive. The message node must be found before the first
// `showWord`, which otherwise drops its text silently.
void TutorialGuide::attach(engine::Node* layer, const std::vector<GameObject*>& objects) {
    m_layer = layer;
    if (!layer) return;
    playOnce(layer, "res/tutorial.csb", "game_stage_in");
    if (auto* dim = childAt(layer, "BG_ClerFailed")) dim->setVisible(false);
    if (auto* tap = engine::CSLoader::createTimeline("res/tap.csb")) {
        layer->runAction(tap);
        tap->play("wait", true);
    }
    m_text = dynamic_cast<engine::ui::Text*>(childAt(layer, "Node_10/Text"));
    m_hand = engine::CSLoader::createNode("res/hand.csb");
    if (m_hand) layer->addChild(m_hand, 9);
    // The shared hand is hidden here because the obstacles get their own hands; it is kept for the
    // clear screen. The bubble is moved before the word is set, and since `showWord` gets no font
    // size, the text keeps the smaller one chosen there.
    if (game()->getTutorialProgress() == kTutorialFirstClear) {
        if (m_hand) m_hand->setVisible(false);
        addObstacleHands(objects);
        placeBubbleAside();
        showWord("tutorial6");
        return;
    }
    startDragDemonstration();
    showWord("tutorial2");
}

// Needs `m_layer` set and non-null entries in `objects`.
void TutorialGuide::addObstacleHands(const std::vector<GameObject*>& objects) {
    for (GameObject* object : objects) {
        if (object->getCategory() != Category::Obstacle) continue;
        engine::Node* hand = engine::CSLoader::createNode("res/hand.csb");
        if (!hand) continue;
        // The object and the tutorial layer may have different parents, so the position goes
        // through world space. An obstacle at world (400, 900) gets its hand at world (300, 900),
        // converted back to the layer.
        Vec2 at = object->getParent() ? object->getParent()->convertToWorldSpace(object->getPosition()) : object->getPosition();
        hand->setPosition(m_layer->convertToNodeSpace(Vec2(at.x - 100, at.y)));
        m_layer->addChild(hand, 9);
        m_obstacleHands.push_back(hand);
    }
}

// Stage 2 asks for a bounce off the ceiling: the full-width bubble at the top would hide the very
// bounce, so it becomes a narrow one in the top-left corner, clear of the climb and the bounce.
void TutorialGuide::placeBubbleAside() {
    engine::Node* holder = childAt(m_layer, "Node_10");
    if (!holder) return;
    holder->setPosition(kAsideBubbleAt);
    m_bubbleAside = true;
    // The text is a sibling of the bubble, so this uneven scale doesn't squash the letters; its
    // font size and area are set separately below.
    if (engine::Node* bubble = childAt(holder, "bubble")) bubble->setScale(kAsideBubbleScale.x, kAsideBubbleScale.y);
    if (auto* text = dynamic_cast<engine::ui::Text*>(childAt(holder, "Text"))) {
        text->setFontSize(kAsideFontSize);
        text->setTextAreaSize(kAsideTextArea);
    }
}

// Loops three parallel drags, the second 220 above the first and the third 220 below it. For a
// visible size of 960 by 1704 the first runs from (640, 852) to (240, 568). The last stroke
// returns the hand to its starting point, so the loop repeats without a jump.
void TutorialGuide::startDragDemonstration() {
    engine::Node* hand = m_hand;
    if (!hand) return;
    engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The strokes stay in the lower half, under the message bubble at the top.
    Vec2 p(size.width * 2 / 3, size.height / 2), q(size.width / 4, size.height / 3), up(0, 220);
    // One drag from where the hand is to `to`, then it fades and moves on to the next start.
    auto stroke = [hand](Vec2 to, Vec2 nextStart) {
        // One stroke takes 0.6 + 1.0 + 0.2 + 0.5 + 0.2 + 0.2 = 2.7 seconds. The move to the next
        // start lies between fade-out and fade-in, so it isn't seen as another drag.
        return engine::Sequence::create(engine::CallFunc::create([hand] { playOnce(hand, "res/hand.csb", "touch"); }),
                                        engine::DelayTime::create(0.6f), engine::MoveTo::create(1.0f, to),
                                        engine::FadeOut::create(0.2f), engine::MoveTo::create(0.5f, nextStart),
                                        engine::DelayTime::create(0.2f), engine::FadeIn::create(0.2f));
    };
    hand->setPosition(p);
    auto* loop = engine::Sequence::create(stroke(q, p + up), stroke(q + up, p - up), stroke(q - up, p));
    hand->runAction(engine::RepeatForever::create(loop));
}

// Stage and progress must both match, so replaying stage 1 with later progress changes nothing.
// Repeated touches are harmless: they hide the same hands and set the same word.
void TutorialGuide::onTouchBegan(int stage, int progress) {
    if (stage == 1 && progress == kTutorialNone) {
        hide(m_hand);
        showWord("tutorial3");
    }
    if (stage == 2 && progress == kTutorialFirstClear) {
        for (engine::Node* hand : m_obstacleHands) hide(hand);
        showWord("tutorial7");
    }
}

void TutorialGuide::onGirlHit() {
    showWord("tutorial4", m_bubbleAside ? kAsideCheerSize : 64, true);
    engine::Node* layer = m_layer;
    if (!layer) return;
    // The closing animation starts 0.4 seconds after the cheer. The callback captures the layer,
    // not the guide, and runs as an action of that same layer.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([layer] {
        playOnce(layer, "res/tutorial.csb", "game_stage_out");
    })));
}

// A `fontSize` of 0 keeps the current size, so a size set by one call carries over to later words
// on the same node. The fit mode is set on each call, so the default false undoes the cheer's
// true.
void TutorialGuide::showWord(const std::string& key, float fontSize, bool fitContent) {
    if (!m_text) return;
    if (fontSize > 0) m_text->setFontSize(fontSize);
    m_text->ignoreContentAdaptWithSize(fitContent);
    m_text->setString(game()->getWord(key));
}

// Both callbacks capture `this` and read `m_layer` and `m_hand` when they run, so the guide and
// its nodes must still exist then.
void TutorialGuide::prepareClear(ClearOverlay* clear, int progress,
                                 const std::function<void(int key, const std::string& name)>& registerButton) {
    if (!clear || !m_layer) return;
    std::string animation = progress == kTutorialNone ? "clear_in" : "clear_in2";
    std::string word = progress == kTutorialNone ? "tutorial5" : "tutorial8";
    engine::Node* next = clear->getNextButton(progress);
    clear->setTutorialAnim([this, animation, word] {
        if (auto* timeline = engine::CSLoader::createTimeline("res/tutorial.csb")) {
            m_layer->runAction(timeline);
            auto info = timeline->getAnimationInfo(animation);
            // Plays just the last 14 frames of the animation, clamped to its start: frames 100 to
            // 160 begin at 146, while frames 100 to 110 begin at 100, not 96.
            timeline->gotoFrameAndPlay(std::max(info.startIndex, info.endIndex - 14), info.endIndex, false);
        }
        // Switched inside the callback, so hints shown before the clear animation still reach the
        // stage's message line.
        m_text = dynamic_cast<engine::ui::Text*>(childAt(m_layer, "Node_12/Text2"));
        showWord(word, 36, false);
    });
    clear->setOnComplete([this, next, progress, registerButton] {
        if (auto* dim = childAt(m_layer, "BG_ClerFailed")) dim->setVisible(true);
        if (m_hand && next) {
            Vec2 at = next->getParent() ? next->getParent()->convertToWorldSpace(next->getPosition()) : next->getPosition();
            // Moves the target left of the button's position by a third of its scaled width: 300
            // wide at scale 1 gives 100.
            at.x -= next->getContentSize().width * next->getScaleX() / 3;
            m_hand->setPosition(m_layer->convertToNodeSpace(at));
            m_hand->stopAllActions();
            m_hand->setOpacity(255);
            m_hand->setVisible(true);
            if (auto* timeline = engine::CSLoader::createTimeline("res/hand.csb")) {
                m_hand->runAction(timeline);
                timeline->play("touch", true);
            }
        }
        // The button is registered when the overlay completes, not when the callbacks are
        // prepared, so it can't react before then.
        if (progress == kTutorialNone) registerButton(13, "//btn_next");
        else registerButton(4, "//btn_gacha");
    });
}
