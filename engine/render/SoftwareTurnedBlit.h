// SoftwareTurnedBlit: a turned (and scaled) picture blended straight into the surface of SDL's
// software renderer, one pass over the pixels it covers, each taking its nearest source pixel.
// SDL's copy with rotation scales into one scratch picture, turns into another and blends that:
// ~13 ms a frame for the gacha's rays (800 × 800 shown at 1040 × 1040), as slow as triangles.
#pragma once

#include "core/Types.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SoftwareTurnedBlit {
public:
    /// The source: ARGB8888 pixels (`pitch` bytes a row) and the part of them shown.
    struct Source {
        const void* pixels;
        int pitch;
        int x, y, width, height;
    };
    /// Blends `source` over the quad `corners` (target pixels, y down; bottom-left, bottom-right,
    /// top-right, top-left of the source part) on `surface`, the one `sdl` draws on now, tinted by
    /// `color` (straight alpha, like SDL's blend); `opaque` copies instead of blending. False,
    /// drawing nothing, when it cannot be done here (another target, a render scale or format).
    static bool draw(SDL_Renderer* sdl, SDL_Surface* surface, const Source& source, const Vec2 corners[4],
                     const Color4B& color, bool opaque);
    /// The same onto any ARGB8888 or XRGB8888 `surface`, within `area` of it (a picture being
    /// drawn, no renderer involved). False when the surface cannot be drawn on.
    static bool drawOnto(SDL_Surface* surface, const SDL_Rect& area, const Source& source, const Vec2 corners[4],
                         const Color4B& color, bool opaque);
};

}  // namespace engine
