// Renderer: draws a scene's node tree through an SDL renderer (a window's, or a software one
// over a surface when headless or off-screen). Nodes hand it triangles in world (design)
// coordinates; it maps them to pixels and batches runs that share a texture and blend mode.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"
#include "render/ScaledCopies.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class DrawRecording;
class QuadCopy;
class Node;
class Scene;
class Texture2D;

/// None copies the source as it is (opaque pictures: no read of what lies below).
enum class BlendMode { Alpha, Additive, None };

/// One corner of a triangle: world position, texture coordinate (0–1) and colour.
struct RenderVertex {
    Vec2 position;
    Vec2 uv;
    Color4B color;
};

class Renderer {
public:
    /// Draws through `sdl` (not owned; it must outlive this Renderer).
    explicit Renderer(SDL_Renderer* sdl);
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* getSDLRenderer() const { return m_sdl; }
    /// The surface a software SDL renderer draws on (asked each time: a window's changes with its
    /// size), so translucent fills can be blended into it directly. Unset or null: through SDL.
    void setSoftwareSurface(std::function<SDL_Surface*()> surface) { m_softwareSurface = std::move(surface); }

    /// Clears the target to black and draws the scene's tree in visit order, the design area
    /// scaled show-all into the target with the Director's view scale and offset.
    virtual void renderScene(Scene* scene);

    /// Maps world coordinates to target pixels for what follows (y flipped).
    void setViewTransform(const AffineTransform& worldToPixels) { m_view = worldToPixels; }
    const AffineTransform& getViewTransform() const { return m_view; }
    /// The world → pixel mapping of the Director's design area in its frame (show-all, y flipped).
    static AffineTransform designViewTransform();
    /// Design units at scale 1 into a picture `height` pixels tall (off-screen pictures).
    static AffineTransform pictureViewTransform(float height);

    /// What renderScene would draw, into `into` (cleared first) instead of the target.
    void recordScene(Scene* scene, DrawRecording& into);

    void clear(const Color4B& color);
    /// Textured triangles (`texture` null: plain colour). Indices refer to `vertices`.
    void drawTriangles(Texture2D* texture, BlendMode blend, const RenderVertex* vertices, size_t vertexCount,
                       const int* indices, size_t indexCount);
    /// A textured quad; corners in order bottom-left, bottom-right, top-right, top-left, with
    /// their texture coordinates in the same order.
    void drawQuad(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4], const Color4B& color);
    /// A convex or simple (non-self-intersecting) polygon filled with one colour. A large
    /// axis-aligned rectangle is filled as one rectangle.
    void drawPolygon(const Vec2* points, size_t count, const Color4B& color);
    /// Sends what is batched to SDL. Called before reading pixels and at the end of a scene.
    void flush();
    /// A whole frame is drawn (renderScene does it; off-screen pictures call it): copies kept
    /// for pictures not shown lately go.
    void endFrame();

    /// From here to endRecording() nothing is drawn: what nodes draw goes into `into` instead,
    /// in target pixels. Clipping layouts inside do not clip what is recorded.
    void beginRecording(DrawRecording* into);
    void endRecording();
    bool isRecording() const { return m_recording != nullptr; }
    /// Draws a recording moved by `offset` pixels, as if its nodes drew it again, every colour's
    /// alpha multiplied by `alpha` / 255.
    void replay(const DrawRecording& recording, const Vec2& offset, uint8_t alpha = 255);
    /// Draws a recording moved by `offset` into `target` (a render-target texture of this
    /// renderer), cleared to transparent first, then reads the result back into `pixels`
    /// (ARGB8888, `pitch` bytes a row). Colours come out multiplied by their alpha.
    bool drawIntoTexture(const DrawRecording& recording, const Vec2& offset, SDL_Texture* target, void* pixels,
                         int pitch);
    /// Copies a picture of this renderer unscaled to `x`, `y` (target pixels, y down), blended at
    /// `alpha`.
    void drawPicture(Texture2D* picture, int x, int y, uint8_t alpha = 255);
    /// Draw caches whose picture is only a fraction of a pixel off may wait for their exact
    /// redraw; this many a frame redraw, so a page of them coming to rest costs no single frame.
    static constexpr int kPictureRedrawsPerFrame = 5;
    /// Takes one of this frame's redraws; false when they are used up.
    bool takePictureRedraw();
    /// Whether a rectangle of target pixels reaches into what is drawn now (the clip or the target).
    bool isOnTarget(const Rect& pixels) const;

    /// Off: pictures shown upright at another size are always scaled by SDL as they are drawn.
    static void setScaledCopiesEnabled(bool enabled) { s_scaledCopies = enabled; }
    const ScaledCopies& getScaledCopies() const { return m_scaledCopies; }
    /// Off: turned pictures are filled as triangles, as SDL draws any quad (comparing the paths).
    static void setTurnedCopiesEnabled(bool enabled) { s_turnedCopies = enabled; }

    /// Triangles and SDL draw calls since the last renderScene (for tests and benchmarks).
    size_t getDrawCallCount() const { return m_drawCalls; }
    /// Scenes drawn so far, and how long the last one took (µs): the frame profile reads them.
    uint64_t getScenesRendered() const { return m_scenesRendered; }
    double getLastSceneMicros() const { return m_lastSceneMicros; }

private:
    void renderSceneUntimed(Scene* scene);
    void beginBatch(Texture2D* texture, BlendMode blend);
    void recordTriangles(Texture2D* texture, BlendMode blend, const RenderVertex* vertices, size_t vertexCount,
                         const int* indices, size_t indexCount);
    /// Adds triangles already in target pixels to the batch.
    void appendPixels(Texture2D* texture, BlendMode blend, const float* xy, const float* uv, const uint32_t* colors,
                      size_t vertexCount, const int* indices, size_t indexCount, const Vec2& offset);
    void fillRectangle(float x0, float y0, float x1, float y1, uint32_t color);
    /// Replays a recorded run of quads (as drawQuad records them), each large turned one blended
    /// by the turned blit, as drawQuad draws it, onto the surface or the picture being drawn; the
    /// rest batched. False, drawing nothing, when the run is not such quads or there is no surface.
    bool replayQuads(Texture2D* texture, BlendMode blend, const float* xy, const float* uv, const uint32_t* colors,
                     size_t vertexCount, const int* indices, size_t indexCount, const Vec2& offset);
    /// One turned quad blended onto the picture drawIntoTexture is drawing: read back, blended,
    /// written again (the software renderer cannot hand out a target's pixels).
    bool blitTurnedIntoPicture(Texture2D* texture, BlendMode blend, const Vec2 pixels[4], const QuadCopy& copy,
                               const Color4B& color);
    /// `colors` with each alpha multiplied by `alpha` / 255, in a scratch array.
    const uint32_t* fadedColors(const uint32_t* colors, size_t count, uint8_t alpha);
    /// Fills the polygon as one SDL rectangle when it is an axis-aligned one worth it. False otherwise.
    bool fillAsRectangle(const Vec2* points, size_t count, const Color4B& color);
    bool drawAsFill(Texture2D* texture, const Vec2 corners[4], const Color4B& color);
    bool drawAsTurnedCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                          const Color4B& color);
    bool drawAsScaledCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                          const Color4B& color);
    bool drawAsFade(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                    const Color4B& color);
    bool drawStretched(Texture2D* texture, const SDL_Rect& from, const SDL_Rect& to, const Color4B& color);
    bool drawAsBlendedCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                           const Color4B& color);
    bool uprightCopy(Texture2D* texture, const Vec2 corners[4], const Vec2 uvs[4], SDL_Rect* from,
                     SDL_Rect* to) const;
    bool blitTurned(Texture2D* texture, BlendMode blend, const Vec2 pixels[4], const QuadCopy& copy,
                    const Color4B& color);
    void copyTurned(SDL_Texture* device, BlendMode blend, const QuadCopy& copy, const Color4B& color);
    static inline bool s_turnedCopies = true;
    static inline bool s_scaledCopies = true;
    SDL_Renderer* m_sdl;
    std::function<SDL_Surface*()> m_softwareSurface;
    ScaledCopies m_scaledCopies;
    AffineTransform m_view;
    Texture2D* m_batchTexture = nullptr;
    BlendMode m_batchBlend = BlendMode::Alpha;
    std::vector<float> m_xy;
    std::vector<float> m_uv;
    std::vector<uint32_t> m_colors;
    std::vector<int> m_indices;
    DrawRecording* m_recording = nullptr;
    std::vector<float> m_scratchXY;
    std::vector<float> m_scratchUV;
    std::vector<uint32_t> m_scratchColors;
    std::vector<uint32_t> m_stretchScratch;
    struct PictureTarget {
        SDL_Texture* texture = nullptr;
        void* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
    };
    PictureTarget m_picture;  // set while drawIntoTexture draws
    size_t m_drawCalls = 0;
    int m_pictureRedrawsLeft = kPictureRedrawsPerFrame;
    uint64_t m_scenesRendered = 0;
    double m_lastSceneMicros = 0;
};

}  // namespace engine
