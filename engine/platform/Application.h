// The application: the lifecycle delegate the game implements, and the main loop that drives it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/FrameProfile.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

struct RunOptions {
    bool headless = false;
    /// Quit after this many frames (0: run until asked to quit).
    uint64_t frames = 0;
    /// Written from the last frame shown, when not empty (PNG or JPEG by extension).
    std::string screenshotPath;
    std::string windowTitle = "pelto";
    /// Headless only: false skips drawing until the last frame (the screenshot), for runs that
    /// only need the simulation.
    bool drawEveryFrame = true;
    /// Times every frame's update and draw (getFrameProfile() has the figures after run()).
    bool profile = false;
};

class Window;

/// Custom events sent after the delegate's background / foreground steps (main thread).
inline constexpr const char* kEventComeToBackground = "event_come_to_background";
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance() { return s_instance; }

    /// Called before the view exists, to choose its graphics attributes.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs) { s_attrs = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return s_attrs; }

    /// Runs launch, then the frame loop until the window closes, `frames` is reached, the game
    /// calls Director::end(), or SIGINT/SIGTERM arrives. Before quitting it runs the
    /// entered-background step (as a phone does before killing an app). Returns the exit code.
    /// A signal's quit that has not finished 1.5 s later ends the process (see QuitWatchdog).
    int run(const RunOptions& options);

    /// The view of the running app (null before run()).
    Window* getWindow() const { return m_window; }
    bool isInBackground() const { return m_inBackground; }

    /// Exit code run() returns (0 by default); the game may set another, e.g. for a stage result.
    void setExitCode(int code) { m_exitCode = code; }
    /// The frames of the last run() with RunOptions::profile (empty otherwise).
    const FrameProfile& getFrameProfile() const { return m_profile; }

protected:
    void enterBackground();
    /// One frame of the loop, timed into the profile.
    void profiledFrame(Window& window, float dt);
    void enterForeground();

private:
    static Application* s_instance;
    static GLContextAttrs s_attrs;
    Window* m_window = nullptr;
    bool m_inBackground = false;
    int m_exitCode = 0;
    FrameProfile m_profile;
};

}  // namespace engine
