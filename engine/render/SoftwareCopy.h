// SoftwareCopy: a picture with alpha of its own shown upright at its own size (a popup's frame,
// a panel, a tinted or fading icon), blended straight into the surface of SDL's software renderer
// four pixels at a time. SDL blends such a copy a pixel at a time (3.5–4 ms for an 840 × 960
// frame, worse tinted). The same arithmetic as SDL's blitters, so the same pixels: its MMX blend
// for an untinted copy at full opacity, its modulating blend otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Types.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class SoftwareCopy {
public:
    /// The source: straight-alpha ARGB8888 pixels and the top-left of the part shown.
    struct Source {
        const void* pixels;
        int pitch;
        int x, y;
    };
    /// Blends the source tinted by `color` (its alpha the opacity) into `to` (renderer pixels,
    /// the source part's size) on `surface`, the one `sdl` draws on now, as SDL's copy of the
    /// picture with that colour and alpha modulation would. False, drawing nothing, when that
    /// cannot be done here (another target, a render scale or format, SDL's plain blend not its
    /// MMX one): the caller then draws through SDL.
    static bool blend(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                      const Color4B& color);
    /// The source part `width` × `height` scaled smoothly to `to`'s size by SDL's own linear
    /// stretch (into `scratch`, kept by the caller from one call to the next), then blended as
    /// blend() does: what SDL's smooth scaled copy does through scratch pictures of its own. A
    /// zooming popup's frame, a new size each frame. False, drawing nothing, where SDL would cut
    /// the source to the clip instead (a picture reaching past the clip inside the surface).
    static bool blendScaled(SDL_Renderer* sdl, SDL_Surface* surface, const SDL_Rect& to, const Source& source,
                            int width, int height, const Color4B& color, std::vector<uint32_t>& scratch);
};

}  // namespace engine
