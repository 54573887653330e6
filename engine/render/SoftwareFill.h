// SoftwareFill: a translucent rectangle blended straight into the surface that SDL's software
// renderer draws on. SDL's own blended fill works a pixel at a time and costs ~3 ms for one
// full-screen veil at 960 × 1704; this gives the same pixels several times faster.
#pragma once

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;
struct SDL_Color;
struct SDL_Rect;

namespace engine {

class SoftwareFill {
public:
    /// Blends `color` (straight alpha) over `rect` (renderer coordinates, as SDL_RenderFillRectF
    /// takes them) on `surface`, the one `sdl` draws on now, exactly as SDL's blended fill would.
    /// False, drawing nothing, when that cannot be done here (another target or format, a render
    /// scale): the caller then fills through SDL.
    static bool blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_FRect& rect, const SDL_Color& color);
    /// Whether the engine's own blends can draw on `surface`: ARGB8888 (headless, off-screen), or
    /// XRGB8888 (RGB888, a window's surface under X), whose pixels lie in the same byte order and
    /// whose unused byte takes whatever the blend leaves there.
    static bool isBlendTarget(const SDL_Surface* surface);
    /// The pixels SDL would let `sdl` touch on `surface` now: its viewport, its clip and the
    /// surface; false when that is nothing.
    static bool drawArea(SDL_Renderer* sdl, const SDL_Surface* surface, SDL_Rect* area);
};

}  // namespace engine
