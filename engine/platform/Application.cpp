#include "platform/Application.h"

#include <SDL.h>
#include <cxxabi.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <thread>
#include <typeinfo>
#include <vector>

#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "platform/QuitWatchdog.h"
#include "platform/Window.h"
#include "render/Font.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace engine {
namespace {
// glibc raises its mmap threshold to the size of each large block freed (up to 32 MB), so once
// the first decoded picture or GL buffer goes, every later picture lands on the heap and the
// holes they leave stay resident: in a window ~40 MB after a dozen scenes. A fixed threshold
// keeps large blocks in their own mappings, which go back to the system when freed.
constexpr int kMmapThresholdBytes = 256 * 1024;

void keepLargeBlocksOffTheHeap() {
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
}

std::string className(const Node& node) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(node).name();
    std::free(readable);
    return name;
}

// What the profile calls a scene: its name, else the class of the first node of the game's own
// in it (its screens are a plain Scene holding their layer), else the scene's own class.
std::string sceneLabel(Scene* scene) {
    if (!scene) return "none";
    if (!scene->getName().empty()) return scene->getName();
    // Breadth first, a few levels down: a screen may sit inside a loaded layout.
    std::vector<Node*> level(scene->getChildren().begin(), scene->getChildren().end());
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<Node*> next;
        for (Node* node : level) {
            std::string name = className(*node);
            if (name.rfind("engine::", 0) != 0) return name;
            next.insert(next.end(), node->getChildren().begin(), node->getChildren().end());
        }
        level.swap(next);
    }
    std::string own = className(*scene);
    return own.rfind("engine::", 0) == 0 ? own.substr(sizeof("engine::") - 1) : own;
}
}  // namespace

Application* Application::s_instance = nullptr;
GLContextAttrs Application::s_attrs;

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

void Application::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    applicationDidEnterBackground();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventComeToBackground);
}

void Application::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    applicationWillEnterForeground();
    // Screens that hold host adverts rebuild them once the app is back.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kEventComeToForeground);
}

void Application::profiledFrame(Window& window, float dt) {
    using Clock = std::chrono::steady_clock;
    Director* director = Director::getInstance();
    Renderer* renderer = director->getRenderer();
    bool couldDraw = renderer && director->getRunningScene() && director->isAnimating() && !director->isDrawOnlyWhenAsked();
    auto start = Clock::now();
    director->mainLoop(dt);
    auto looped = Clock::now();
    bool drawn = director->wasLastFrameDrawn();
    if (drawn) window.present();
    auto shown = Clock::now();
    double loop = std::chrono::duration<double, std::micro>(looped - start).count();
    double scene = drawn ? renderer->getLastSceneMicros() : 0;
    double present = std::chrono::duration<double, std::micro>(shown - looped).count();
    // Drawing is the scene to pixels and showing them; the rest of the loop is the update.
    m_profile.addFrame(loop - scene, drawn ? scene + present : 0, drawn, couldDraw && !drawn);
}

int Application::run(const RunOptions& options) {
    // A quit signal ends the run at the next frame, or the process shortly after if it cannot.
    QuitWatchdog watchdog;
    initGLContextAttrs();
    std::unique_ptr<Window> window = Window::create(options.headless, options.windowTitle);
    if (!window) return 1;
    // Measured with SDL's software renderer in a window the fixed threshold saves nothing (its
    // session peaked 8 MB higher with it, at the same CPU time): that path alone goes without.
    if (window->isHeadless() || !window->isSoftware()) keepLargeBlocksOffTheHeap();
    // The sound device opens beside the launch: probing a machine without one takes ~100 ms.
    if (options.headless) AudioEngine::preferDummyDriver();
    AudioEngine::openInBackground();
    m_window = window.get();
    // Declared after the window so it is destroyed first: it frees its textures while the SDL renderer lives.
    auto renderer = std::make_unique<Renderer>(window->getSDLRenderer());
    renderer->setSoftwareSurface([w = window.get()] { return w->getSoftwareSurface(); });
    Director::getInstance()->setRenderer(renderer.get());

    Director* director = Director::getInstance();
    if (!applicationDidFinishLaunching()) {
        log("launch failed");
        director->setRenderer(nullptr);
        m_window = nullptr;
        return 1;
    }

    // A headless run that only needs the simulation draws nothing until its screenshot.
    bool skipDrawing = options.headless && !options.drawEveryFrame;
    director->setDrawOnlyWhenAsked(skipDrawing);

    m_profile = FrameProfile();
    // PELTO_CHECK_STILL: every frame that keeps the old picture is checked against a recording
    // of the scene (tests: a change no setter marked is logged).
    director->setStillFrameCheck(std::getenv("PELTO_CHECK_STILL") != nullptr);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    uint64_t frames = 0;
    Scene* shown = director->getRunningScene();
    m_profile.beginScene(sceneLabel(shown));
    while (!QuitWatchdog::quitRequested()) {
        Window::Signal s = window->pollEvents();
        if (s == Window::Signal::Quit) break;
        if (s == Window::Signal::Background) enterBackground();
        if (s == Window::Signal::Foreground) enterForeground();

        double interval = director->getAnimationInterval();
        double dt = interval;
        if (!options.headless) {
            // Real time, capped at the frame interval; a long stall counts as at most 0.1 s.
            auto due = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            std::this_thread::sleep_until(due);
            auto now = Clock::now();
            dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (options.profile) profiledFrame(*window, static_cast<float>(dt));
        else {
            director->mainLoop(static_cast<float>(dt));
            // A frame that kept the old picture has nothing new to show.
            if (director->wasLastFrameDrawn()) window->present();
        }
        ++frames;
        // A scene replaced another: the pictures and fonts (with their drawn lines) only the old
        // one showed leave memory.
        if (director->getRunningScene() != shown) {
            shown = director->getRunningScene();
            m_profile.beginScene(sceneLabel(shown));
            TextureCache::getInstance().removeUnusedTextures();
            Font::purgeUnused();
        }
        if ((options.frames && frames >= options.frames) || director->isEndRequested()) break;
    }

    director->setDrawOnlyWhenAsked(false);
    if (!options.screenshotPath.empty()) {
        // Draw the last frame again (nothing changed since) and read it back before it is shown.
        director->drawNow();
        if (window->saveScreenshot(options.screenshotPath)) log("screenshot written to %s", options.screenshotPath.c_str());
    }
    // Quitting is like a phone killing a backgrounded app: save first.
    enterBackground();
    director->reset();
    // The picture caches live for the process; empty them while the renderer they fed still stands.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    director->setRenderer(nullptr);
    // Close the mixer now, not during static destruction.
    AudioEngine::end();
    m_window = nullptr;
    return m_exitCode;
}

}  // namespace engine
