// The Director runs the frame loop: scenes, scheduler, actions, physics, drawing, touches.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "core/RefPtr.h"
#include "core/Types.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;
class DrawRecording;

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder };

class Director {
public:
    static Director* getInstance();

    /// Shows `scene` first. Only for the first scene; later ones go through replaceScene.
    void runWithScene(Scene* scene);
    /// The new scene enters and the old one leaves at the end of the current frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene.get(); }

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
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return m_renderer; }

    /// Something on screen may look different: the next frame draws. Every setter of a node, a
    /// picture or a drawing that changes what is shown calls it; a frame without it keeps the
    /// picture already shown (nothing drawn, nothing presented).
    static void markVisibleChange() { s_visibleChange.store(true, std::memory_order_relaxed); }
    static bool hasVisibleChange() { return s_visibleChange.load(std::memory_order_relaxed); }
    /// Whether a change was marked since the last call; clears the mark.
    static bool takeVisibleChange() { return s_visibleChange.exchange(false, std::memory_order_relaxed); }
    /// Off: every frame draws (measuring the draw itself). On by default.
    void setSkipStillFrames(bool skip) { m_skipStillFrames = skip; }
    /// On: frames draw nothing; only drawNow() does (runs that look at a few frames only).
    void setDrawOnlyWhenAsked(bool only) { m_drawOnlyWhenAsked = only; }
    bool isDrawOnlyWhenAsked() const { return m_drawOnlyWhenAsked; }
    /// Draws the running scene as it is now into the renderer's target. False with nothing to draw.
    bool drawNow();
    /// Whether the last mainLoop drew the scene, and how many frames kept the old picture.
    bool wasLastFrameDrawn() const { return m_lastFrameDrawn; }
    uint64_t getFramesSkipped() const { return m_framesSkipped; }
    /// On: each skipped frame also records what the scene would draw and compares it with the
    /// frame shown; a difference (a change no setter marked) is logged and drawn. For tests.
    void setStillFrameCheck(bool check);
    uint64_t getStillFrameMisses() const { return m_stillFrameMisses; }

    /// Ends the running scene and clears every engine state (tests start each case fresh).
    void reset();
    /// Asks the application loop to quit after this frame.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    void clearEndRequest() { m_endRequested = false; }

private:
    Director();
    void setNextScene();
    void drawIfChanged();
    void recordShown();
    bool stillFrameDiffers();

    static inline std::atomic<bool> s_visibleChange{true};

    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<EventDispatcher> m_eventDispatcher;
    Renderer* m_renderer = nullptr;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_paused = false;
    bool m_endRequested = false;
    uint64_t m_totalFrames = 0;
    bool m_skipStillFrames = true;
    bool m_drawOnlyWhenAsked = false;
    bool m_lastFrameDrawn = false;
    uint64_t m_framesSkipped = 0;
    bool m_stillFrameCheck = false;
    uint64_t m_stillFrameMisses = 0;
    std::unique_ptr<DrawRecording> m_shown;  // the frame last drawn, with the check on
    Size m_designSize{960, 1704};
    Size m_frameSize{960, 1704};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
};

}  // namespace engine
