// The Director runs the frame loop: scenes, scheduler, actions, physics, drawing, touches.
#pragma once

#include <functional>
#include <memory>

#include "core/Types.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class Director {
public:
    static Director* getInstance();

    /// Shows `scene` first. Only for the first scene; later ones go through replaceScene.
    void runWithScene(Scene* scene);
    /// The new scene enters and the old one leaves at the end of the current frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }

    /// One frame: scheduler (actions, updates, timers, main-thread queue), physics, drawing,
    /// the pending scene switch, then the autorelease pool. dt is in seconds.
    void mainLoop(float dt);
    /// Time step the next frames use; the headless loop always passes exactly this.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    /// Stopped: mainLoop still drains the main-thread queue but advances nothing.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    /// Design area and how it maps to the window (frame) size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return m_designSize; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return m_frameSize; }
    Size getWinSize() const { return m_designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /// Scale from design units to window pixels and the letter-box offset, in pixels.
    float getViewScale() const;
    Vec2 getViewOffset() const;
    /// Window pixel (y down, origin top-left) → design coordinates (y up).
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }

    /// Draw target for each frame; null draws nothing (pure logic tests).
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }

    /// Ends the running scene and clears every engine state (tests start each case fresh).
    void reset();
    /// Asks the application loop to quit after this frame.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    void clearEndRequest() { m_endRequested = false; }

private:
    Director();
    void setNextScene();

    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Renderer* m_renderer = nullptr;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_paused = false;
    bool m_endRequested = false;
    uint64_t m_totalFrames = 0;
    Size m_designSize{960, 1704};
    Size m_frameSize{960, 1704};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
};

}  // namespace engine
