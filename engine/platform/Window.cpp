#include "platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Log.h"
#include "core/Touch.h"
#include "platform/RendererChoice.h"
#include "ui/TextInput.h"

namespace engine {
namespace {
// GL_RENDERER of the current OpenGL context (the renderer just made): which chip, or which
// software rasteriser, draws.
std::string openGLRendererName(const char* sdlName) {
    if (std::string(sdlName).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Input and window changes may change the picture (a pressed button, an uncovered or resized
// window, lost render targets): the next frame draws. A mouse moved with no button down does not.
bool mayChangePicture(const SDL_Event& e, bool touching) {
    switch (e.type) {
        case SDL_MOUSEMOTION: return touching;
        case SDL_WINDOWEVENT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return true;
        default: return false;
    }
}

// The probe's side: an OpenGL context on a hidden window, its GL_RENDERER into `out`.
[[noreturn]] void probeInChild(int out) {
    std::string name;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (context) name = openGLRendererName("opengl");
    }
    ssize_t written = write(out, name.data(), name.size());
    (void)written;
    _exit(0);
}

// Reads what the probe wrote, for at most a few seconds (a hung driver never holds the launch).
std::string readProbe(int in, pid_t child) {
    std::string name;
    char buffer[256];
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        pollfd ready{in, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        ssize_t got = read(in, buffer, sizeof buffer);
        if (got <= 0) break;
        name.append(buffer, static_cast<size_t>(got));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return name;
}
}  // namespace

// What runs OpenGL here, asked in a child process: loading OpenGL on a software rasteriser
// leaves ~55 MB of it (LLVM's code, its heap) in whichever process did it, even once unloaded.
std::string Window::probeOpenGLRenderer() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        probeInChild(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    std::string name = child > 0 ? readProbe(pipeEnds[0], child) : "";
    close(pipeEnds[0]);
    return name;
}

SDL_Surface* Window::getSoftwareSurface() const {
    if (m_headless) return m_surface;
    // The window's surface is the software renderer's target only with acceleration off.
    return m_software && m_window ? SDL_GetWindowSurface(m_window) : nullptr;
}

std::unique_ptr<Window> Window::create(bool headless, const std::string& title) {
    return create(headless, title, rendererPreferenceFromEnvironment());
}

std::unique_ptr<Window> Window::create(bool headless, const std::string& title, RendererPreference preference) {
    std::unique_ptr<Window> w(new Window());
    w->m_headless = headless;
    Size design = Director::getInstance()->getDesignResolutionSize();
    if (headless) {
        // Software rendering into a surface of the design size: no display needed.
        w->m_surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(design.width), static_cast<int>(design.height),
                                                      32, SDL_PIXELFORMAT_ARGB8888);
        if (w->m_surface) w->m_renderer = SDL_CreateSoftwareRenderer(w->m_surface);
        if (!w->m_renderer) {
            log("headless view could not be created: %s", SDL_GetError());
            return nullptr;
        }
        w->updateFrameSize();
        return w;
    }
    // Before this process opens the display: the child must not share its connection.
    std::string probed = avoidsSoftwareRasteriser(preference) ? probeOpenGLRenderer() : "";
    bool cpuOpenGL = isSoftwareRasteriser(probed);
    if (cpuOpenGL) log("%s; drawing without it", describeRenderer("opengl", probed).c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("no display available (%s); try --headless", SDL_GetError());
        return nullptr;
    }
    if (!w->openWindow(title)) return nullptr;
    if (triesAcceleratedRenderer(preference) && !cpuOpenGL) w->openAcceleratedRenderer();
    if (!w->m_renderer && w->m_window) {
        // The window's surface lives in the process: SDL's framebuffer acceleration would
        // present it through OpenGL (on a software rasteriser, all of llvmpipe for a copy).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->m_renderer = SDL_CreateRenderer(w->m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->m_renderer) {
        log("renderer could not be created: %s", SDL_GetError());
        return nullptr;
    }
    // Which renderer SDL chose decides the drawing cost (software or a GPU): say it once.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->m_renderer, &info) == 0) {
        w->m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        log("%s", describeRenderer(info.name, openGLRendererName(info.name)).c_str());
    }
    w->updateFrameSize();
    return w;
}

bool Window::openWindow(const std::string& title) {
    // Portrait, as tall as most of the screen allows.
    Size design = Director::getInstance()->getDesignResolutionSize();
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::max(480, static_cast<int>(usable.h * 0.9));
    int width = static_cast<int>(height * design.width / design.height);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        log("window could not be created: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 180, 320);
    return true;
}

void Window::openAcceleratedRenderer() {
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
}

Window::~Window() {
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_window) SDL_DestroyWindow(m_window);
}

// Gives 0 by 0 while there is no renderer.
Size Window::getPixelSize() const {
    int w = 0, h = 0;
    if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::updateFrameSize() {
    Size s = getPixelSize();
    Director::getInstance()->setFrameSize(s.width, s.height);
}

Vec2 Window::toDesign(int x, int y) const {
    // Mouse positions are in window points; the renderer may have more pixels (high DPI).
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // With a window 400 points wide and 800 pixels of output, x = 100 becomes 200. The lower bound
    // of 1 avoids a division by zero. Headless has no window, so the position passes through
    // unscaled.
    if (m_window) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(m_window, &ww, &wh);
        Size px = getPixelSize();
        fx *= px.width / static_cast<float>(std::max(1, ww));
        fy *= px.height / static_cast<float>(std::max(1, wh));
    }
    return Director::getInstance()->convertFrameToDesign({fx, fy});
}

Window::Signal Window::pollEvents() {
    Signal strongest = Signal::None;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Signal s = handleEvent(event);
        // Quit replaces any signal seen before it and ends the loop, leaving later events in the
        // queue.
        if (s == Signal::Quit || strongest == Signal::None) strongest = s == Signal::None ? strongest : s;
        if (strongest == Signal::Quit) break;
    }
    return strongest;
}

Window::Signal Window::handleEvent(const SDL_Event& e) {
    if (mayChangePicture(e, m_mouseTouch != nullptr)) Director::markVisibleChange();
    // Keys and typed text go to the text field that has the keyboard, if any.
    if (ui::TextInput::handleSDLEvent(e)) return Signal::None;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    switch (e.type) {
        case SDL_QUIT: return Signal::Quit;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: updateFrameSize(); return Signal::None;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: return Signal::Background;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: return Signal::Foreground;
                case SDL_WINDOWEVENT_CLOSE: return Signal::Quit;
                default: return Signal::None;
            }
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || m_mouseTouch) return Signal::None;
            m_mouseTouch = Touch::create(0, toDesign(e.button.x, e.button.y));
            dispatcher->dispatchTouchEvent(EventTouch::EventCode::Began, m_mouseTouch.get());
            return Signal::None;
        case SDL_MOUSEMOTION:
            if (!m_mouseTouch) return Signal::None;
            m_mouseTouch->moveTo(toDesign(e.motion.x, e.motion.y));
            dispatcher->dispatchTouchEvent(EventTouch::EventCode::Moved, m_mouseTouch.get());
            return Signal::None;
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT || !m_mouseTouch) return Signal::None;
            RefPtr<Touch> t = std::move(m_mouseTouch);
            t->moveTo(toDesign(e.button.x, e.button.y));
            dispatcher->dispatchTouchEvent(EventTouch::EventCode::Ended, t.get());
            return Signal::None;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            MouseWheel wheel{toDesign(x, y), flip * 40.f * e.wheel.x, flip * -40.f * e.wheel.y};
            dispatcher->dispatchCustomEvent(kMouseWheelEvent, &wheel);
            return Signal::None;
        }
        case SDL_KEYDOWN: {
            // Keys no text field took: a custom event carrying the lower-case key code.
            if (e.key.repeat) return Signal::None;
            int key = static_cast<int>(e.key.keysym.sym);
            dispatcher->dispatchCustomEvent(kKeyDownEvent, &key);
            return Signal::None;
        }
        default: return Signal::None;
    }
}

void Window::present() {
    // Headless has nothing to show; its drawing stays in the surface, and saveScreenshot reads it
    // through the renderer.
    if (m_window && m_renderer) SDL_RenderPresent(m_renderer);
}

bool Window::saveScreenshot(const std::string& path) const {
    if (!m_renderer) return false;
    Size s = getPixelSize();
    int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    // The requested pixel format must equal the surface's, and the pitch tells SDL how far apart
    // its rows are.
    bool ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    bool jpeg = lower.ends_with(".jpg") || lower.ends_with(".jpeg");
    // Nothing is written when reading the pixels failed. Any extension other than .jpg or .jpeg
    // gives a PNG; 90 is the JPEG quality.
    if (ok) ok = (jpeg ? IMG_SaveJPG(shot, path.c_str(), 90) : IMG_SavePNG(shot, path.c_str())) == 0;
    if (!ok) log("screenshot %s could not be written: %s", path.c_str(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
