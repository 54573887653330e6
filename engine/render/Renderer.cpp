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

// Below this many pixels a plain rectangle stays in the triangle batch (no flush for it).
constexpr float kFillRectMinArea = 64 * 64;
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl) {
    if (!m_sdl) return;
    SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(m_sdl, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    // Device textures belong to the SDL renderer; free them while it is still alive.
    if (m_sdl) Texture2D::releaseDeviceTextures(m_sdl);
}

AffineTransform Renderer::designViewTransform() {
    Director* d = Director::getInstance();
    float s = d->getViewScale();
    Vec2 off = d->getViewOffset();
    float top = off.y + d->getDesignResolutionSize().height * s;
    return {s, 0, 0, -s, off.x, top};
}

AffineTransform Renderer::pictureViewTransform(float height) { return {1, 0, 0, -1, 0, height}; }

void Renderer::renderScene(Scene* scene) {
    auto start = std::chrono::steady_clock::now();
    renderSceneUntimed(scene);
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
    SDL_Rect clip{static_cast<int>(off.x + 0.5f), static_cast<int>(off.y + 0.5f),
                  static_cast<int>(design.width * s + 0.5f), static_cast<int>(design.height * s + 0.5f)};
    SDL_RenderSetClipRect(m_sdl, &clip);
    scene->visit(*this, AffineTransform::identity());
    flush();
    SDL_RenderSetClipRect(m_sdl, nullptr);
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
    flush();
    SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_sdl);
}

void Renderer::beginBatch(Texture2D* texture, BlendMode blend) {
    if (texture == m_batchTexture && blend == m_batchBlend) return;
    flush();
    m_batchTexture = texture;
    m_batchBlend = blend;
}

void Renderer::drawTriangles(Texture2D* texture, BlendMode blend, const RenderVertex* vertices, size_t vertexCount,
                             const int* indices, size_t indexCount) {
    if (!m_sdl || vertexCount == 0 || indexCount == 0) return;
    if (m_recording) return recordTriangles(texture, blend, vertices, vertexCount, indices, indexCount);
    beginBatch(texture, blend);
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
    flush();
    m_recording = into;
}

void Renderer::endRecording() { m_recording = nullptr; }

void Renderer::replay(const DrawRecording& recording, const Vec2& offset) {
    if (!m_sdl || m_recording) return;
    for (const DrawRecording::Run& run : recording.getRuns()) {
        const float* xy = recording.xy(run);
        if (run.isRectangle) {
            flush();
            fillRectangle(xy[0] + offset.x, xy[1] + offset.y, xy[4] + offset.x, xy[5] + offset.y,
                          recording.colors(run)[0]);
            continue;
        }
        if (replayQuads(run.texture, run.blend, xy, recording.uv(run), recording.colors(run), run.vertexCount,
                        recording.indices(run), run.indexCount, offset))
            continue;
        appendPixels(run.texture, run.blend, xy, recording.uv(run), recording.colors(run), run.vertexCount,
                     recording.indices(run), run.indexCount, offset);
    }
}

// A run of pictures recorded by drawQuad is drawn again as drawQuad would draw each: turned
// ones copied with their rotation, so a cached picture looks exactly as the direct drawing.
bool Renderer::replayQuads(Texture2D* texture, BlendMode blend, const float* xy, const float* uv,
                           const uint32_t* colors, size_t vertexCount, const int* indices, size_t indexCount,
                           const Vec2& offset) {
    static const int kQuad[6] = {0, 1, 3, 1, 2, 3};
    if (!texture || vertexCount % 4 != 0 || indexCount != vertexCount / 4 * 6) return false;
    for (size_t q = 0; q < indexCount; ++q)
        if (indices[q] != static_cast<int>(q / 6 * 4) + kQuad[q % 6]) return false;
    for (size_t v = 0; v < vertexCount; v += 4) {
        Vec2 p[4], uvs[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = Vec2(xy[2 * (v + i)] + offset.x, xy[2 * (v + i) + 1] + offset.y);
            uvs[i] = Vec2(uv[2 * (v + i)], uv[2 * (v + i) + 1]);
        }
        bool oneColour = colors[v] == colors[v + 1] && colors[v] == colors[v + 2] && colors[v] == colors[v + 3];
        SDL_Color c = unpackColor(colors[v]);
        if (oneColour && copyRotated(texture, blend, p, uvs, Color4B(c.r, c.g, c.b, c.a))) continue;
        appendPixels(texture, blend, xy + 2 * v, uv + 2 * v, colors + v, 4, kQuad, 6, offset);
    }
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
    replay(recording, offset);
    flush();
    bool read = SDL_RenderReadPixels(m_sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
    if (!read) log("reading a picture back failed: %s", SDL_GetError());
    SDL_SetRenderTarget(m_sdl, previous);
    SDL_RenderSetClipRect(m_sdl, clipped ? &clip : nullptr);
    return read;
}

void Renderer::drawPicture(Texture2D* picture, int x, int y) {
    SDL_Texture* texture = picture && m_sdl ? picture->getSDLTexture(m_sdl) : nullptr;
    if (!texture) return;
    flush();
    SDL_Rect to{x, y, picture->getPixelsWide(), picture->getPixelsHigh()};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (SDL_RenderCopy(m_sdl, texture, nullptr, &to) != 0) log("drawing failed: %s", SDL_GetError());
    ++m_drawCalls;
}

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
    if (!turned && !m_recording) {
        Vec2 pixels[4];
        for (int i = 0; i < 4; ++i) pixels[i] = m_view.apply(corners[i]);
        if (copyRotated(texture, blend, pixels, uvs, color)) return;
    }
    // An opaque picture shown fully opaque covers what lies below: blending it only costs time.
    if (blend == BlendMode::Alpha && color.a == 255 && texture && texture->isOpaque()) blend = BlendMode::None;
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
    drawTriangles(texture, blend, v, 4, turned ? kTurned : kCopyable, 6);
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

// A turned picture whose corners still make a rectangle on screen, on SDL's software renderer:
// SDL copies it with its rotation, far faster than filling its two triangles pixel by pixel, and
// with the same nearest-pixel look. Axis-aligned ones stay in the batch, which SDL copies too; a
// GPU draws triangles as fast as anything.
bool Renderer::copyRotated(Texture2D* texture, BlendMode blend, const Vec2 p[4], const Vec2 uvs[4],
                           const Color4B& color) {
    if (!texture || !m_sdl || !m_software) return false;
    Vec2 along = p[1] - p[0], up = p[3] - p[0];
    float w = std::hypot(along.x, along.y), h = std::hypot(up.x, up.y);
    if (w < 1 || h < 1) return false;
    bool axisAligned = std::fabs(along.y) < 0.01f && std::fabs(up.x) < 0.01f;
    bool square = std::fabs(along.x * up.x + along.y * up.y) < 0.001f * w * h;
    bool uvAligned = uvs[0].y == uvs[1].y && uvs[0].x == uvs[3].x && uvs[1].x == uvs[2].x && uvs[2].y == uvs[3].y;
    if (axisAligned || !square || !uvAligned) return false;
    SDL_Texture* device = texture->getSDLTexture(m_sdl);
    if (!device) return false;
    flush();
    double degrees = std::atan2(along.y, along.x) * 180.0 / M_PI;
    SDL_Rect source = sourceRect(texture, uvs);
    Vec2 middle((p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2);
    SDL_FRect to{middle.x - w / 2, middle.y - h / 2, w, h};
    copyModulated(device, blend, color, source, to, degrees, flipOf(up, uvs, degrees));
    return true;
}

// The texture's pixels the corners' texture coordinates span (they may run either way).
SDL_Rect Renderer::sourceRect(Texture2D* texture, const Vec2 uvs[4]) {
    float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    float u0 = std::min(uvs[0].x, uvs[1].x), u1 = std::max(uvs[0].x, uvs[1].x);
    float v0 = std::min(uvs[0].y, uvs[3].y), v1 = std::max(uvs[0].y, uvs[3].y);
    return {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
            static_cast<int>(std::lround((u1 - u0) * tw)), static_cast<int>(std::lround((v1 - v0) * th))};
}

// Mirrored pictures: texture coordinates running backwards, or corners whose "up" is opposite to
// where the picture's own up points once turned clockwise by `degrees` (screen y runs down).
int Renderer::flipOf(const Vec2& up, const Vec2 uvs[4], double degrees) {
    double r = degrees * M_PI / 180.0;
    bool mirroredY = up.x * std::sin(r) - up.y * std::cos(r) < 0;
    int flip = SDL_FLIP_NONE;
    if (uvs[1].x < uvs[0].x) flip ^= SDL_FLIP_HORIZONTAL;
    if (mirroredY != (uvs[3].y > uvs[0].y)) flip ^= SDL_FLIP_VERTICAL;
    return flip;
}

void Renderer::copyModulated(SDL_Texture* device, BlendMode blend, const Color4B& color, const SDL_Rect& source,
                             const SDL_FRect& to, double degrees, int flip) {
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(device, &scale);
    SDL_SetTextureScaleMode(device, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(device, sdlBlend(blend));
    SDL_SetTextureColorMod(device, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(device, color.a);
    if (SDL_RenderCopyExF(m_sdl, device, &source, &to, degrees, nullptr, static_cast<SDL_RendererFlip>(flip)) != 0)
        log("drawing failed: %s", SDL_GetError());
    // Batched triangles carry their colour in their corners; the picture itself stays unmodulated.
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetTextureScaleMode(device, scale);
    ++m_drawCalls;
}

bool Renderer::fillAsRectangle(const Vec2* points, size_t count, const Color4B& color) {
    if (count != 4 || !m_sdl) return false;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = m_view.apply(points[i]);
    // Axis-aligned: each edge keeps either x or y (either winding, either starting corner).
    bool alongX = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
    bool alongY = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
    if (!alongX && !alongY) return false;
    float x0 = std::min(p[0].x, p[2].x), x1 = std::max(p[0].x, p[2].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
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
    SDL_SetRenderDrawBlendMode(m_sdl, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_sdl, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRectF(m_sdl, &rect) != 0) log("drawing failed: %s", SDL_GetError());
    ++m_drawCalls;
}

void Renderer::drawPolygon(const Vec2* points, size_t count, const Color4B& color) {
    if (count < 3) return;
    if (fillAsRectangle(points, count, color)) return;
    std::vector<int> triangles = triangulatePolygon(points, count);
    std::vector<RenderVertex> v(count);
    for (size_t i = 0; i < count; ++i) v[i] = {points[i], {0, 0}, color};
    drawTriangles(nullptr, BlendMode::Alpha, v.data(), count, triangles.data(), triangles.size());
}

void Renderer::flush() {
    if (m_indices.empty()) return;
    SDL_Texture* texture = m_batchTexture ? m_batchTexture->getSDLTexture(m_sdl) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, sdlBlend(m_batchBlend));
    else SDL_SetRenderDrawBlendMode(m_sdl, sdlBlend(m_batchBlend));
    bool drawn = !m_batchTexture || texture;
    if (drawn && SDL_RenderGeometryRaw(m_sdl, texture, m_xy.data(), 2 * sizeof(float),
                                       reinterpret_cast<const SDL_Color*>(m_colors.data()), sizeof(uint32_t),
                                       m_uv.data(), 2 * sizeof(float), static_cast<int>(m_colors.size()),
                                       m_indices.data(), static_cast<int>(m_indices.size()), sizeof(int)) != 0)
        log("drawing failed: %s", SDL_GetError());
    ++m_drawCalls;
    m_xy.clear();
    m_uv.clear();
    m_colors.clear();
    m_indices.clear();
}

}  // namespace engine
