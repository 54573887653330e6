#include "render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "render/DrawRecording.h"
#include "render/PolygonTriangulator.h"
#include "render/QuadCopy.h"
#include "render/SoftwareCopy.h"
#include "render/SoftwareFade.h"
#include "render/SoftwareFill.h"
#include "render/SoftwareTurnedBlit.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
// SDL_Color's byte order in memory (r, g, b, a), packed for SDL_RenderGeometryRaw.
uint32_t packColor(const Color4B& c) {
    SDL_Color s{c.r, c.g, c.b, c.a};
    uint32_t packed;
    SDL_memcpy(&packed, &s, sizeof packed);
    return packed;
}

SDL_Color unpackColor(uint32_t packed) {
    SDL_Color s;
    SDL_memcpy(&s, &packed, sizeof s);
    return s;
}

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::None: return SDL_BLENDMODE_NONE;
    default: return SDL_BLENDMODE_BLEND;
    }
}

// Memory for pictures kept at the size they are shown (a popup's frame at 0.85 is 2.3 MB).
constexpr size_t kScaledCopiesBudget = 8u << 20;
// Below this many pixels a scaled or turned picture is left to SDL. SDL's scaled blend and its
// triangles cost 15–25 ns a pixel (a character's head at a third of its size, slightly turned:
// 0.25 ms); the copies and the turned blit 1–2.
constexpr int kScaledCopyMinArea = 32 * 32;
constexpr int kTurnedCopyMinArea = 32 * 32;
constexpr int kSdlTurnedCopyMinArea = 128 * 128;
// Below this many pixels an unscaled blended picture is left to SDL (little to save, and it
// would split the triangle batch).
constexpr int kBlendedCopyMinArea = 48 * 48;
// Below this many pixels a plain rectangle stays in the triangle batch (no flush for it).
constexpr float kFillRectMinArea = 64 * 64;
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl), m_scaledCopies(kScaledCopiesBudget) {
    if (m_sdl) SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    // Device textures belong to the SDL renderer; free them while it is still alive.
    m_scaledCopies.clear();
    if (m_sdl) Texture2D::releaseDeviceTextures(m_sdl);
}

// Flips y, since design units grow upwards and pixels downwards. With scale 2, vertical offset 40
// and design height 320, top is 680: design y 0 maps to pixel 680 and y 320 to pixel 40.
AffineTransform Renderer::designViewTransform() {
    Director* d = Director::getInstance();
    float s = d->getViewScale();
    Vec2 off = d->getViewOffset();
    float top = off.y + d->getDesignResolutionSize().height * s;
    return {s, 0, 0, -s, off.x, top};
}

// The same flip at scale 1: for height 100, y 0 maps to 100 and y 100 to 0.
AffineTransform Renderer::pictureViewTransform(float height) { return {1, 0, 0, -1, 0, height}; }

void Renderer::renderScene(Scene* scene) {
    auto start = std::chrono::steady_clock::now();
    renderSceneUntimed(scene);
    // Measures the visit and the submission of draw calls to SDL, including the final flush.
    m_lastSceneMicros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    ++m_scenesRendered;
}

void Renderer::renderSceneUntimed(Scene* scene) {
    m_drawCalls = 0;
    clear(Color4B(0, 0, 0, 255));
    if (!scene || !m_sdl) return;
    m_view = designViewTransform();
    // Letter-boxing: nothing is drawn outside the design area.
    Director* d = Director::getInstance();
    float s = d->getViewScale();
    Vec2 off = d->getViewOffset();
    Size design = d->getDesignResolutionSize();
    SDL_Rect clip{static_cast<int>(std::lround(off.x)), static_cast<int>(std::lround(off.y)),
                  static_cast<int>(std::lround(design.width * s)), static_cast<int>(std::lround(design.height * s))};
    SDL_RenderSetClipRect(m_sdl, &clip);
    scene->visit(*this, AffineTransform::identity());
    flush();
    SDL_RenderSetClipRect(m_sdl, nullptr);
    endFrame();
}

void Renderer::endFrame() {
    flush();
    m_pictureRedrawsLeft = kPictureRedrawsPerFrame;
    m_scaledCopies.endFrame();
}

void Renderer::recordScene(Scene* scene, DrawRecording& into) {
    into.clear();
    if (!scene || !m_sdl) return;
    m_view = designViewTransform();
    beginRecording(&into);
    scene->visit(*this, AffineTransform::identity());
    endRecording();
}

void Renderer::clear(const Color4B& color) {
    if (!m_sdl) return;
    // Sends earlier triangles out first; left in the batch, they would appear on top of the
    // cleared picture.
    flush();
    SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_sdl);
}

void Renderer::beginBatch(Texture2D* texture, BlendMode blend) {
    if (texture == m_batchTexture && blend == m_batchBlend) return;
    // Uses the old texture and blend mode, so it has to run before they are replaced.
    flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
}

void Renderer::drawTriangles(Texture2D* texture, BlendMode blend, const RenderVertex* vertices, size_t vertexCount,
                             const int* indices, size_t indexCount) {
    if (!m_sdl || vertexCount == 0 || indexCount == 0) return;
    if (m_recording) return recordTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
    beginBatch(texture, blend);
    // The caller's indices start at 0 for its own vertices, so they are shifted past those already
    // batched: with 4 vertices waiting, 0, 1, 3 become 4, 5, 7.
    int base = static_cast<int>(m_colors.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec2 p = m_view.apply(vertices[i].position);
        m_xy.push_back(p.x);
        m_xy.push_back(p.y);
        m_uv.push_back(vertices[i].uv.x);
        m_uv.push_back(vertices[i].uv.y);
        m_colors.push_back(packColor(vertices[i].color));
    }
    for (size_t i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
}

// Applies the view transform now, so a recording keeps the view that was set when it was made. The
// scratch arrays are members, which lets their storage be reused from call to call. Indices stay
// relative to this call's vertices.
void Renderer::recordTriangles(Texture2D* texture, BlendMode blend, const RenderVertex* vertices, size_t vertexCount,
                               const int* indices, size_t indexCount) {
    m_scratchXY.clear();
    m_scratchUV.clear();
    m_scratchColors.clear();
    for (size_t i = 0; i < vertexCount; ++i) {
        Vec2 p = m_view.apply(vertices[i].position);
        m_scratchXY.insert(m_scratchXY.end(), {p.x, p.y});
        m_scratchUV.insert(m_scratchUV.end(), {vertices[i].uv.x, vertices[i].uv.y});
        m_scratchColors.push_back(packColor(vertices[i].color));
    }
    m_recording->addTriangles(texture, blend, m_scratchXY.data(), m_scratchUV.data(), m_scratchColors.data(),
                              vertexCount, indices, indexCount);
}

// Takes positions already in pixels and colours already packed, so only the offset is added. The
// caller's indices are rebased as for freshly transformed triangles.
void Renderer::appendPixels(Texture2D* texture, BlendMode blend, const float* xy, const float* uv,
                            const uint32_t* colors, size_t vertexCount, const int* indices, size_t indexCount,
                            const Vec2& offset) {
    beginBatch(texture, blend);
    int base = static_cast<int>(m_colors.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        m_xy.push_back(xy[2 * i] + offset.x);
        m_xy.push_back(xy[2 * i + 1] + offset.y);
    }
    m_uv.insert(m_uv.end(), uv, uv + 2 * vertexCount);
    m_colors.insert(m_colors.end(), colors, colors + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) m_indices.push_back(base + indices[i]);
}

void Renderer::beginRecording(DrawRecording* into) {
    // Triangles batched before the recording belong on the target, not in the recording.
    flush();
    m_recording = into;
}

void Renderer::endRecording() { m_recording = nullptr; }

void Renderer::replay(const DrawRecording& recording, const Vec2& offset, uint8_t alpha) {
    if (!m_sdl || m_recording) return;
    for (const DrawRecording::Run& run : recording.getRuns()) {
        const float* xy = recording.xy(run);
        const uint32_t* colors = recording.colors(run);
        if (alpha != 255) colors = fadedColors(colors, run.vertexCount, alpha);
        if (run.isRectangle) {
            flush();
            fillRectangle(xy[0] + offset.x, xy[1] + offset.y, xy[4] + offset.x, xy[5] + offset.y, colors[0]);
            continue;
        }
        if (replayQuads(run.texture, run.blend, xy, recording.uv(run), colors, run.vertexCount, recording.indices(run),
                        run.indexCount, offset))
            continue;
        appendPixels(run.texture, run.blend, xy, recording.uv(run), colors, run.vertexCount, recording.indices(run),
                     run.indexCount, offset);
    }
}

bool Renderer::replayQuads(Texture2D* texture, BlendMode blend, const float* xy, const float* uv,
                           const uint32_t* colors, size_t vertexCount, const int* indices, size_t indexCount,
                           const Vec2& offset) {
    static const int kCopyable[6] = {0, 1, 3, 1, 2, 3};
    bool onSurface = m_softwareSurface && !m_picture.texture;
    // Into a picture only where the same quad drawn directly takes the turned blit too: a picture
    // and its subtree's own drawing stay the same pixels (readSoftwarePixels refuses GPU renderers).
    bool onPicture = m_picture.texture && m_softwareSurface;
    if (!texture || !s_turnedCopies || blend == BlendMode::Additive || (!onSurface && !onPicture)) return false;
    if (vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] != static_cast<int>(i / 6 * 4) + kCopyable[i % 6]) return false;
    for (size_t q = 0; q < vertexCount; q += 4) {
        Vec2 pixels[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            pixels[i] = {xy[2 * (q + i)] + offset.x, xy[2 * (q + i) + 1] + offset.y};
            uvs[i] = {uv[2 * (q + i)], uv[2 * (q + i) + 1]};
        }
        QuadCopy copy;
        SDL_Color c = unpackColor(colors[q]);
        Color4B color(c.r, c.g, c.b, c.a);
        bool uniform = colors[q + 1] == colors[q] && colors[q + 2] == colors[q] && colors[q + 3] == colors[q];
        bool turned =
            uniform && QuadCopy::fromQuad(pixels, uvs, texture->getPixelsWide(), texture->getPixelsHigh(), &copy) &&
            std::fabs(std::remainder(copy.angleDegrees, 360.0)) >= 0.01 && copy.dstW * copy.dstH >= kTurnedCopyMinArea;
        if (turned) flush();
        bool drawn = turned && (onPicture ? blitTurnedIntoPicture(texture, blend, pixels, copy, color)
                                          : blitTurned(texture, blend, pixels, copy, color));
        if (!drawn) appendPixels(texture, blend, xy + 2 * q, uv + 2 * q, colors + q, 4, kCopyable, 6, offset);
    }
    return true;
}

bool Renderer::blitTurnedIntoPicture(Texture2D* texture, BlendMode blend, const Vec2 pixels[4], const QuadCopy& copy,
                                     const Color4B& color) {
    SoftwareTurnedBlit::Source source{nullptr, 0, copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    if (!texture->readSoftwarePixels(m_sdl, &source.pixels, &source.pitch)) return false;
    if (SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, m_picture.pixels, m_picture.pitch) != 0)
        return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(m_picture.pixels, m_picture.width, m_picture.height, 32,
                                                          m_picture.pitch, SDL_PIXELFORMAT_ARGB8888));
    SDL_Rect all{0, 0, m_picture.width, m_picture.height};
    if (!surface || !SoftwareTurnedBlit::drawOnto(surface.get(), all, source, pixels, color, blend == BlendMode::None))
        return false;
    if (SDL_UpdateTexture(m_picture.texture, nullptr, m_picture.pixels, m_picture.pitch) != 0) return false;
    ++m_drawCalls;
    return true;
}

const uint32_t* Renderer::fadedColors(const uint32_t* colors, size_t count, uint8_t alpha) {
    m_scratchColors.resize(count);
    for (size_t i = 0; i < count; ++i) {
        SDL_Color c = unpackColor(colors[i]);
        c.a = static_cast<Uint8>(c.a * alpha / 255);
        m_scratchColors[i] = packColor({c.r, c.g, c.b, c.a});
    }
    return m_scratchColors.data();
}

bool Renderer::takePictureRedraw() {
    if (m_pictureRedrawsLeft <= 0) return false;
    --m_pictureRedrawsLeft;
    return true;
}

bool Renderer::drawIntoTexture(const DrawRecording& recording, const Vec2& offset, SDL_Texture* target, void* pixels,
                               int pitch) {
    if (!m_sdl || !target || m_recording) return false;
    flush();
    SDL_Texture* previous = SDL_GetRenderTarget(m_sdl);
    SDL_Rect clip{};
    bool clipped = SDL_RenderIsClipEnabled(m_sdl) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(m_sdl, &clip);
    if (SDL_SetRenderTarget(m_sdl, target) != 0) {
        log("drawing into a picture failed: %s", SDL_GetError());
        return false;
    }
    SDL_RenderSetClipRect(m_sdl, nullptr);
    SDL_SetRenderDrawColor(m_sdl, 0, 0, 0, 0);
    SDL_RenderClear(m_sdl);
    m_picture = {target, pixels, pitch, 0, 0};
    SDL_QueryTexture(target, nullptr, nullptr, &m_picture.width, &m_picture.height);
    replay(recording, offset);
    flush();
    m_picture = {};
    bool read = SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (!read) log("reading a picture back failed: %s", SDL_GetError());
    SDL_SetRenderTarget(m_sdl, previous);
    SDL_RenderSetClipRect(m_sdl, clipped ? &clip : nullptr);
    return read;
}

void Renderer::drawPicture(Texture2D* picture, int x, int y, uint8_t alpha) {
    SDL_Texture* texture = picture && m_sdl ? picture->getSDLTexture(m_sdl) : nullptr;
    if (!texture || alpha == 0) return;
    flush();
    SDL_Rect to{x, y, picture->getPixelsWide(), picture->getPixelsHigh()};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, alpha);
    if (SDL_RenderCopy(m_sdl, texture, nullptr, &to) != 0) log("drawing failed: %s", SDL_GetError());
    SDL_SetTextureAlphaMod(texture, 255);
    ++m_drawCalls;
}

// Tests against the clip rectangle if one is set, otherwise against the whole output. Comparisons
// are strict, so a rectangle that merely touches an edge counts as outside: with the area starting
// at x 0, one ending at x 0 is rejected.
bool Renderer::isOnTarget(const Rect& pixels) const {
    if (!m_sdl) return false;
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_RenderIsClipEnabled(m_sdl) == SDL_TRUE) SDL_RenderGetClipRect(m_sdl, &area);
    else SDL_GetRendererOutputSize(m_sdl, &area.w, &area.h);
    return pixels.getMaxX() > static_cast<float>(area.x) && pixels.getMinX() < static_cast<float>(area.x + area.w) &&
           pixels.getMaxY() > static_cast<float>(area.y) && pixels.getMinY() < static_cast<float>(area.y + area.h);
}

void Renderer::drawQuad(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                        const Color4B& color) {
    // SDL's software renderer copies a pair of triangles as a rectangle when they share the
    // top-left → bottom-right diagonal on screen (bottom-right and top-left corners here); split
    // the other way it fills them triangle by triangle, slowly and with a visibly wrong mapping.
    // Its rectangle test ignores a picture stored turned a quarter: such a quad keeps the other
    // diagonal, which never takes the copy path.
    static const int kCopyable[6] = {0, 1, 3, 1, 2, 3};
    static const int kTurned[6] = {0, 1, 2, 0, 2, 3};
    bool turned = std::fabs(uvs[1].x - uvs[0].x) < std::fabs(uvs[1].y - uvs[0].y);
    if (blend == BlendMode::Alpha && drawAsFill(texture, corners, color)) return;
    // An opaque picture shown fully opaque covers what lies below: blending it only costs time.
    if (blend == BlendMode::Alpha && color.a == 255 && texture && texture->isOpaque()) blend = BlendMode::None;
    if (!turned && drawAsTurnedCopy(texture, blend, corners, uvs, color)) return;
    if (!turned && drawAsScaledCopy(texture, blend, corners, uvs, color)) return;
    if (!turned && drawAsFade(texture, blend, corners, uvs, color)) return;
    if (!turned && drawAsBlendedCopy(texture, blend, corners, uvs, color)) return;
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
    drawTriangles(texture, blend, v, 4, turned ? kTurned : kCopyable, 6);
}

// A large turned picture blended straight into the software surface, else SDL's copy with
// rotation; not while recorded (a draw cache keeps triangles, so its picture and its direct
// drawing stay the same pixels), nor upright (SDL copies upright quads already).
bool Renderer::drawAsTurnedCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                                 const Color4B& color) {
    if (!texture || m_recording || !m_sdl || !s_turnedCopies) return false;
    Vec2 pixels[4];
    for (int i = 0; i < 4; ++i) pixels[i] = m_view.apply(corners[i]);
    QuadCopy copy;
    if (!QuadCopy::fromQuad(pixels, uvs, texture->getPixelsWide(), texture->getPixelsHigh(), &copy)) return false;
    if (std::fabs(std::remainder(copy.angleDegrees, 360.0)) < 0.01) return false;
    // Tiny ones stay triangles: cheap either way. SDL's own turned copy (no software surface, or
    // additive light) pays only for large ones.
    int area = copy.dstW * copy.dstH;
    if (area < kTurnedCopyMinArea) return false;
    if (area < kSdlTurnedCopyMinArea && (!m_softwareSurface || blend == BlendMode::Additive)) return false;
    SDL_Texture* device = texture->getSDLTexture(m_sdl);
    if (!device) return false;
    flush();
    if (!blitTurned(texture, blend, pixels, copy, color)) copyTurned(device, blend, copy, color);
    return true;
}

// An upright picture shown blended at another size, on the software renderer, from a copy of that
// size (ScaledCopies): placed where SDL places the quad it would copy (its corners truncated).
bool Renderer::drawAsScaledCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                                const Color4B& color) {
    if (!texture || m_recording || !m_sdl || !m_softwareSurface || !s_scaledCopies || blend != BlendMode::Alpha)
        return false;
    SDL_Rect from, to;
    if (!uprightCopy(texture, corners, uvs, &from, &to)) return false;
    if ((to.w == from.w && to.h == from.h) || to.w * to.h < kScaledCopyMinArea) return false;
    SDL_Texture* scaled = m_scaledCopies.get(m_sdl, texture, from, to.w, to.h);
    if (!scaled) return drawStretched(texture, from, to, color);
    flush();
    SDL_SetTextureColorMod(scaled, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(scaled, color.a);
    if (SDL_RenderCopy(m_sdl, scaled, nullptr, &to) != 0) log("drawing failed: %s", SDL_GetError());
    ++m_drawCalls;
    return true;
}

// A smooth picture changing size (a popup zooming in): SDL's linear stretch into a scratch
// picture kept between frames, blended four pixels at a time (SDL makes and converts two scratch
// pictures each frame and blends a pixel at a time).
bool Renderer::drawStretched(Texture2D* texture, const SDL_Rect& from, const SDL_Rect& to, const Color4B& color) {
    SDL_Texture* device = texture->getSDLTexture(m_sdl);
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    if (!device || SDL_GetTextureScaleMode(device, &mode) != 0 || mode != SDL_ScaleModeLinear) return false;
    SDL_Surface* surface = m_softwareSurface();
    SoftwareCopy::Source source{nullptr, 0, from.x, from.y};
    if (!surface || !texture->readSoftwarePixels(m_sdl, &source.pixels, &source.pitch)) return false;
    flush();
    if (!SoftwareCopy::blendScaled(m_sdl, surface, to, source, from.w, from.h, color, m_stretchScratch)) return false;
    ++m_drawCalls;
    return true;
}

// Where SDL's software renderer copies an upright quad: its corners truncated to pixels. False
// when the quad is not an upright part of its picture.
bool Renderer::uprightCopy(Texture2D* texture, const Vec2 corners[4], const Vec2 uvs[4], SDL_Rect* from,
                           SDL_Rect* to) const {
    Vec2 pixels[4];
    for (int i = 0; i < 4; ++i) pixels[i] = m_view.apply(corners[i]);
    QuadCopy copy;
    if (!QuadCopy::fromQuad(pixels, uvs, texture->getPixelsWide(), texture->getPixelsHigh(), &copy) ||
        std::fabs(std::remainder(copy.angleDegrees, 360.0)) >= 0.01)
        return false;
    float x0 = std::min(pixels[0].x, pixels[2].x), x1 = std::max(pixels[0].x, pixels[2].x);
    float y0 = std::min(pixels[0].y, pixels[2].y), y1 = std::max(pixels[0].y, pixels[2].y);
    *to = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    *from = {copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    return true;
}

// An opaque picture shown unscaled at part opacity (a background fading in) on the software
// renderer's surface: blended there four pixels at a time, as SDL would blend it.
bool Renderer::drawAsFade(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                          const Color4B& color) {
    bool white = color.r == 255 && color.g == 255 && color.b == 255;
    if (!texture || m_recording || !m_sdl || !m_softwareSurface || blend != BlendMode::Alpha || !white ||
        color.a == 255 || !texture->isOpaque())
        return false;
    SDL_Rect from, to;
    if (!uprightCopy(texture, corners, uvs, &from, &to) || to.w != from.w || to.h != from.h) return false;
    SDL_Surface* surface = m_softwareSurface();
    SoftwareFade::Source source{nullptr, 0, from.x, from.y};
    if (!surface || !texture->readSoftwarePixels(m_sdl, &source.pixels, &source.pitch)) return false;
    flush();
    if (!SoftwareFade::blend(m_sdl, surface, to, source, color.a)) return false;
    ++m_drawCalls;
    return true;
}

// A tinted or fading picture shown upright at its size on the software renderer's surface:
// blended there four pixels at a time, as SDL would blend it. Untinted at full opacity SDL's own
// MMX blend is as quick.
bool Renderer::drawAsBlendedCopy(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                                 const Color4B& color) {
    bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (!texture || m_recording || !m_sdl || !m_softwareSurface || blend != BlendMode::Alpha || plain) return false;
    SDL_Rect from, to;
    if (!uprightCopy(texture, corners, uvs, &from, &to) || to.w != from.w || to.h != from.h ||
        to.w * to.h < kBlendedCopyMinArea)
        return false;
    SDL_Surface* surface = m_softwareSurface();
    SoftwareCopy::Source source{nullptr, 0, from.x, from.y};
    if (!surface || !texture->readSoftwarePixels(m_sdl, &source.pixels, &source.pitch)) return false;
    flush();
    if (!SoftwareCopy::blend(m_sdl, surface, to, source, color)) return false;
    ++m_drawCalls;
    return true;
}

// Straight into the software renderer's surface, in one pass (SDL's turned copy makes two
// scratch pictures first). Additive light is left to SDL.
bool Renderer::blitTurned(Texture2D* texture, BlendMode blend, const Vec2 pixels[4], const QuadCopy& copy,
                          const Color4B& color) {
    SDL_Surface* surface = m_softwareSurface ? m_softwareSurface() : nullptr;
    SoftwareTurnedBlit::Source source{nullptr, 0, copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    if (!surface || blend == BlendMode::Additive || !texture->readSoftwarePixels(m_sdl, &source.pixels, &source.pitch))
        return false;
    if (!SoftwareTurnedBlit::draw(m_sdl, surface, source, pixels, color, blend == BlendMode::None)) return false;
    ++m_drawCalls;
    return true;
}

void Renderer::copyTurned(SDL_Texture* device, BlendMode blend, const QuadCopy& copy, const Color4B& color) {
    Uint8 r, g, b, a;
    SDL_GetTextureColorMod(device, &r, &g, &b);
    SDL_GetTextureAlphaMod(device, &a);
    SDL_SetTextureColorMod(device, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(device, color.a);
    SDL_SetTextureBlendMode(device, sdlBlend(blend));
    // Sampled as the triangles sample it: SDL's smoothing would blend the colour of transparent
    // pixels (black) into the rim.
    SDL_ScaleMode scaleMode;
    SDL_GetTextureScaleMode(device, &scaleMode);
    SDL_SetTextureScaleMode(device, SDL_ScaleModeNearest);
    SDL_Rect from{copy.srcX, copy.srcY, copy.srcW, copy.srcH};
    SDL_FRect to{float(copy.dstX), float(copy.dstY), float(copy.dstW), float(copy.dstH)};
    SDL_FPoint centre{copy.dstW / 2.0f, copy.dstH / 2.0f};
    if (SDL_RenderCopyExF(m_sdl, device, &from, &to, copy.angleDegrees, &centre, SDL_FLIP_NONE) != 0)
        log("drawing failed: %s", SDL_GetError());
    SDL_SetTextureScaleMode(device, scaleMode);
    SDL_SetTextureColorMod(device, r, g, b);
    SDL_SetTextureAlphaMod(device, a);
    ++m_drawCalls;
}

// A picture of one colour (a dimming veil, a panel) is that colour filled: no picture to scale.
bool Renderer::drawAsFill(Texture2D* texture, const Vec2 corners[4], const Color4B& color) {
    Color4B own;
    if (!texture || !texture->isOneColour(&own)) return false;
    Color4B fill(static_cast<uint8_t>(own.r * color.r / 255), static_cast<uint8_t>(own.g * color.g / 255),
                 static_cast<uint8_t>(own.b * color.b / 255), static_cast<uint8_t>(own.a * color.a / 255));
    if (fill.a == 0) return true;
    drawPolygon(corners, 4, fill);
    return true;
}

// Returns false when the shape is not an upright rectangle on screen or is too small, leaving the
// caller to draw it as triangles. The test runs on transformed points, so a rotated node fails it
// even if its own points are axis-aligned.
bool Renderer::fillAsRectangle(const Vec2* points, size_t count, const Color4B& color) {
    if (count != 4 || !m_sdl) return false;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = m_view.apply(points[i]);
    // Axis-aligned: each edge keeps either x or y (either winding, either starting corner).
    bool alongX = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool alongY = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!alongX && !alongY) return false;
    // Corners 0 and 2 are opposite in either winding; min and max also undo the flip of y by the
    // view.
    float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    // A 50 by 80 rectangle covers 4000 pixels and stays with the triangles; 64 by 64 covers 4096
    // and is filled directly.
    if ((x1 - x0) * (y1 - y0) < kFillRectMinArea) return false;
    if (m_recording) {
        m_recording->addRectangle(x0, y0, x1, y1, packColor(color));
        return true;
    }
    flush();
    fillRectangle(x0, y0, x1, y1, packColor(color));
    return true;
}

void Renderer::fillRectangle(float x0, float y0, float x1, float y1, uint32_t packed) {
    SDL_Color color = unpackColor(packed);
    SDL_FRect rect{x0, y0, x1 - x0, y1 - y0};
    ++m_drawCalls;
    bool translucent = color.a != 255;
    if (translucent && m_softwareSurface && SoftwareFill::blend(m_sdl, m_softwareSurface(), rect, color)) return;
    SDL_SetRenderDrawBlendMode(m_sdl, !translucent ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRectF(m_sdl, &rect) != 0) log("drawing failed: %s", SDL_GetError());
}

void Renderer::drawPolygon(const Vec2* points, size_t count, const Color4B& color) {
    if (count < 3) return;
    if (fillAsRectangle(points, count, color)) return;
    std::vector<int> triangles = triangulatePolygon(points, count);
    std::vector<RenderVertex> v(count);
    // No texture is used, so the texture coordinates can all be zero.
    for (size_t i = 0; i < count; ++i) v[i] = {points[i], {0, 0}, color};
    drawTriangles(nullptr, BlendMode::Alpha, v.data(), count, triangles.data(), triangles.size());
}

void Renderer::flush() {
    if (m_indices.empty()) return;
    SDL_Texture* texture = m_batchTexture ? m_batchTexture->getSDLTexture(m_sdl) : nullptr;
    // SDL takes the blend mode from the texture when there is one, and from the draw state for
    // plain coloured triangles.
    if (texture) SDL_SetTextureBlendMode(texture, sdlBlend(m_batchBlend));
    else SDL_SetRenderDrawBlendMode(m_sdl, sdlBlend(m_batchBlend));
    // If a texture was asked for but has no device copy, the batch is dropped rather than drawn as
    // plain colour.
    bool drawn = !m_batchTexture || texture;
    if (drawn && SDL_RenderGeometryRaw(m_sdl, texture, m_xy.data(), 2 * sizeof(float),
                                       reinterpret_cast<const SDL_Color*>(m_colors.data()), sizeof(uint32_t),
                                       m_uv.data(), 2 * sizeof(float), static_cast<int>(m_colors.size()),
                                       m_indices.data(), static_cast<int>(m_indices.size()), sizeof(int)) != 0)
        log("drawing failed: %s", SDL_GetError());
    ++m_drawCalls;
    // Emptied even after a failed draw, so the same triangles are not sent again with the next
    // batch.
    m_xy.clear();
    m_uv.clear();
    m_colors.clear();
    m_indices.clear();
}

}  // namespace engine
