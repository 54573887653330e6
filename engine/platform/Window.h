// The view: an SDL window (or an off-screen surface when headless) with its SDL renderer.
// Turns mouse input into the single touch and window state into background/foreground.
#pragma once

#include <memory>
#include <string>

#include "core/RefPtr.h"
#include "core/Touch.h"
#include "core/Types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

enum class RendererPreference;

class Window {
public:
    enum class Signal { None, Quit, Background, Foreground };
    /// Custom event of a key pressed in the window; its user data points at the key code (an int,
    /// SDL's: letters are their lower-case character).
    static constexpr const char* kKeyDownEvent = "window_key_down";
    /// A mouse wheel turn; the event's user data points to a MouseWheel.
    static constexpr const char* kMouseWheelEvent = "window_mouse_wheel";
    struct MouseWheel {
        Vec2 location;  // design coordinates of the mouse
        float dx, dy;   // pixels to scroll, positive right and down
    };

    /// Headless draws into a software surface of the design size; no display is needed. A window
    /// draws with the renderer PELTO_RENDERER asks for (RendererChoice.h).
    static std::unique_ptr<Window> create(bool headless, const std::string& title);
    static std::unique_ptr<Window> create(bool headless, const std::string& title, RendererPreference preference);
    ~Window();

    bool isHeadless() const { return m_headless; }
    /// SDL's software renderer draws (headless, without a GPU, or asked for).
    bool isSoftware() const { return m_software; }
    SDL_Renderer* getSDLRenderer() const { return m_renderer; }
    SDL_Window* getSDLWindow() const { return m_window; }
    /// The surface SDL's software renderer draws on now (the headless one, or the window's);
    /// null with a GPU renderer.
    SDL_Surface* getSoftwareSurface() const;
    /// Size in pixels of what is drawn into (window or surface).
    Size getPixelSize() const;

    /// Handles pending input; returns the strongest lifecycle signal seen (Quit wins).
    Signal pollEvents();
    /// Shows the frame (window) and keeps it for screenshots.
    void present();
    /// Saves the frame shown last; PNG or JPEG by the file's extension.
    bool saveScreenshot(const std::string& path) const;

private:
    Window() = default;
    Signal handleEvent(const SDL_Event& event);
    bool openWindow(const std::string& title);
    /// The OpenGL renderer, with vsync.
    void openAcceleratedRenderer();
    /// GL_RENDERER of this display's OpenGL, asked in a child process; "" when it has none.
    static std::string probeOpenGLRenderer();
    void updateFrameSize();
    Vec2 toDesign(int x, int y) const;

    bool m_headless = false;
    bool m_software = true;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Surface* m_surface = nullptr;
    RefPtr<Touch> m_mouseTouch;
};

}  // namespace engine
