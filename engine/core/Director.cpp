/*
 * Drives one frame at a time: mainLoop advances the scheduler and physics, draws if something
 * visible changed, applies a pending scene switch and then clears the autorelease pool. Scene
 * changes wait in m_nextScene until setNextScene swaps them in. Drawing hinges on a shared static
 * mark that setters raise and drawIfChanged consumes, so an unchanged frame keeps the old picture.
 * The view functions at the end derive everything from the frame size, design size and policy,
 * with nothing cached.
 */
#include "core/Director.h"

#include <algorithm>

#include "actions/ActionManager.h"
#include "core/EventDispatcher.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "core/Scheduler.h"
#include "render/DrawRecording.h"
#include "render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still find it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_eventDispatcher(std::make_unique<EventDispatcher>()) {
    // Actions advance as a scheduler update, so they stop whenever mainLoop skips the scheduler.
    ActionManager* am = m_actionManager.get();
    m_scheduler->scheduleUpdate(am, Scheduler::kPrioritySystem, false, [am](float dt) { am->update(dt); });
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("runWithScene: null scene");
        return;
    }
    // Safe from endless mutual calls: this forwards only with a scene running, replaceScene only
    // without one.
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    m_nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("replaceScene: null scene");
        return;
    }
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    // A second request in the same frame overwrites the first; the scene it displaces never
    // enters.
    m_nextScene = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> old = std::move(m_runningScene);
    // The new scene is already the running one while the old one exits, so a replaceScene from
    // onExit or onEnter is queued for a later switch.
    m_runningScene = std::move(m_nextScene);
    if (old) {
        old->onExit();
        old->cleanup();
        old.reset();
    }
    if (m_runningScene) m_runningScene->onEnter();
    markVisibleChange();
}

void Director::setRenderer(Renderer* renderer) {
    m_renderer = renderer;
    markVisibleChange();
}

void Director::setStillFrameCheck(bool check) {
    m_stillFrameCheck = check;
    // An older recording may not match the window; the mark below forces a draw that records a
    // fresh one.
    m_shown.reset();
    markVisibleChange();
}

bool Director::drawNow() {
    if (!m_renderer || !m_runningScene) return false;
    m_renderer->renderScene(m_runningScene.get());
    // What is on the target now is not what the window shows: the next frame draws again.
    markVisibleChange();
    return true;
}

void Director::drawIfChanged() {
    // Cleared before drawing: what the draw itself asks for (a draw cache settling) is the next frame's.
    bool changed = takeVisibleChange() || !m_skipStillFrames;
    if (!changed && m_stillFrameCheck && stillFrameDiffers()) {
        ++m_stillFrameMisses;
        log("still frame check: frame %llu would differ from the frame shown; nothing marked the change",
            static_cast<unsigned long long>(m_totalFrames));
        changed = true;
    }
    m_lastFrameDrawn = changed;
    if (!changed) {
        ++m_framesSkipped;
        return;
    }
    m_renderer->renderScene(m_runningScene.get());
    if (m_stillFrameCheck) recordShown();
}

void Director::recordShown() {
    if (!m_shown) m_shown = std::make_unique<DrawRecording>();
    m_renderer->recordScene(m_runningScene.get(), *m_shown);
}

// Without a recording there is nothing to compare, which counts as no difference.
bool Director::stillFrameDiffers() {
    if (!m_shown) return false;
    DrawRecording now;
    m_renderer->recordScene(m_runningScene.get(), now);
    bool same = now.sameAs(*m_shown);
    if (!same) m_shown = std::make_unique<DrawRecording>(now);
    return !same;
}

// Pausing halts updates and physics but still draws and counts frames; stopping the animation
// halts those too. Queued main-thread work and scene switches go on in both cases.
void Director::mainLoop(float dt) {
    if (m_animating && !m_paused) {
        m_scheduler->update(dt);
        if (m_runningScene) m_runningScene->stepPhysics(dt);
    } else {
        m_scheduler->drainMainThreadQueue();
    }
    m_lastFrameDrawn = false;
    if (m_animating && m_renderer && m_runningScene && !m_drawOnlyWhenAsked) drawIfChanged();
    // The old scene leaves only now, after the frame that asked for the switch has run.
    if (m_nextScene) setNextScene();
    AutoreleasePool::getInstance().clear();
    if (m_animating) ++m_totalFrames;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("setDesignResolutionSize: bad size %.0f x %.0f", width, height);
        return;
    }
    m_designSize = {width, height};
    m_policy = policy;
    markVisibleChange();
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    m_frameSize = {width, height};
    markVisibleChange();
}

// With a 960 x 1704 design in a 1920 x 1704 frame the ratios are 2 and 1: NoBorder takes 2 and
// crops, ShowAll takes 1 and leaves bars.
float Director::getViewScale() const {
    float sx = m_frameSize.width / m_designSize.width, sy = m_frameSize.height / m_designSize.height;
    switch (m_policy) {
        case ResolutionPolicy::NoBorder: return std::max(sx, sy);
        case ResolutionPolicy::ShowAll:
        case ResolutionPolicy::ExactFit: return std::min(sx, sy);
    }
    return std::min(sx, sy);
}

// In that example ShowAll gives (480, 0), the bar width; NoBorder gives (0, -852), negative
// because the picture overflows the frame.
Vec2 Director::getViewOffset() const {
    float s = getViewScale();
    return {(m_frameSize.width - m_designSize.width * s) / 2, (m_frameSize.height - m_designSize.height * s) / 2};
}

Size Director::getVisibleSize() const {
    if (m_policy != ResolutionPolicy::NoBorder) return m_designSize;
    float s = getViewScale();
    return {m_frameSize.width / s, m_frameSize.height / s};
}

// NoBorder there shows 960 x 852 design units, starting at (0, 426).
Vec2 Director::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return {(m_designSize.width - v.width) / 2, (m_designSize.height - v.height) / 2};
}

Vec2 Director::convertFrameToDesign(const Vec2& p) const {
    float s = getViewScale();
    Vec2 off = getViewOffset();
    // Frame y runs down and design y up, hence the subtraction: under NoBorder above, pixel (0, 0)
    // becomes (0, 1278), the top of the visible area.
    return {(p.x - off.x) / s, m_designSize.height - (p.y - off.y) / s};
}

// The renderer, sizes, policy, frame interval and still-frame switches keep their values.
void Director::reset() {
    m_nextScene.reset();
    if (m_runningScene) {
        m_runningScene->onExit();
        m_runningScene->cleanup();
        m_runningScene.reset();
    }
    m_actionManager->removeAllActions();
    m_eventDispatcher->removeAllEventListeners();
    m_scheduler->unscheduleAll();
    ActionManager* am = m_actionManager.get();
    // unscheduleAll also dropped the constructor's registration; without this, actions would no
    // longer advance.
    m_scheduler->scheduleUpdate(am, Scheduler::kPrioritySystem, false, [am](float dt) { am->update(dt); });
    m_scheduler->drainMainThreadQueue();
    // Work delivered by that drain (a download's answer) may have asked for a scene: a reset
    // keeps none, or it would outlive the reset with everything it holds.
    m_nextScene.reset();
    AutoreleasePool::getInstance().clear();
    m_totalFrames = 0;
    m_framesSkipped = 0;
    m_stillFrameMisses = 0;
    m_drawOnlyWhenAsked = false;
    m_shown.reset();
    markVisibleChange();
    m_animating = true;
    m_paused = false;
    m_endRequested = false;
}

}  // namespace engine
