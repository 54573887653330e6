#include "render/Renderer.h"

#include <SDL.h>

#include "core/Director.h"
#include "core/Log.h"
#include "core/Scene.h"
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

SDL_BlendMode sdlBlend(BlendMode mode) { return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl) : m_sdl(sdl) {
    if (m_sdl) SDL_SetRenderDrawBlendMode(m_sdl, SDL_BLENDMODE_BLEND);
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

void Renderer::drawQuad(Texture2D* texture, BlendMode blend, const Vec2 corners[4], const Vec2 uvs[4],
                        const Color4B& color) {
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], color};
    drawTriangles(texture, blend, v, 4, kQuad, 6);
}

void Renderer::drawPolygon(const Vec2* points, size_t count, const Color4B& color) {
    if (count < 3) return;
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
