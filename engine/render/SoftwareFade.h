// SoftwareFade: an opaque picture shown unscaled and upright at part opacity (a background
// fading in), blended straight into the surface of SDL's software renderer four pixels at a time.
// SDL's blend of a picture with its opacity works a pixel at a time: ~5 ms for a full-screen
// background at 960 × 1704. Same arithmetic, so the same pixels.
#pragma once

#include <cstdint>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class SoftwareFade {
public:
    /// The source: ARGB8888 pixels, every alpha 255, and the top-left of the part shown.
    struct Source {
        const void* pixels;
        int pitch;
        int x, y;
    };
    /// Blends the source at `opacity` into `to` (renderer pixels, the source part's size) on
    /// `surface`, the one `sdl` draws on now, as SDL's blend of the picture with that opacity
    /// would. False, drawing nothing, when that cannot be done here (another target, a render
    /// scale or format): the caller then draws through SDL.
    static bool blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                      uint8_t opacity);
};

}  // namespace engine
