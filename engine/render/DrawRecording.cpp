/*
 * Keeps one frame's drawing in flat arrays of positions, texture coordinates, colours and indices,
 * cut into runs that say which part belongs to which texture and blend mode. addTriangles and
 * addRectangle append to them; sameShapeAs and sameAs compare two finished recordings. Each run
 * with a texture owns one reference to it, so copying retains, clearing and destruction release,
 * and swap lets the references travel with the runs.
 */
#include "render/DrawRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "render/Texture2D.h"

namespace engine {

DrawRecording::DrawRecording(const DrawRecording& other)
    : m_runs(other.m_runs), m_xy(other.m_xy), m_uv(other.m_uv), m_colors(other.m_colors), m_indices(other.m_indices) {
    // The copied runs bring only raw pointers; they need references of their own, as both
    // recordings will release.
    retainAll();
}

DrawRecording& DrawRecording::operator=(const DrawRecording& other) {
    if (this == &other) return *this;
    // Retain first: the other may hold the last references to textures this one holds too.
    for (const Run& run : other.m_runs)
        if (run.texture) run.texture->retain();
    // Must come before m_runs is overwritten, since the textures to release are read from the old
    // runs.
    releaseAll();
    m_runs = other.m_runs;
    m_xy = other.m_xy;
    m_uv = other.m_uv;
    m_colors = other.m_colors;
    m_indices = other.m_indices;
    return *this;
}

void DrawRecording::swap(DrawRecording& other) noexcept {
    m_runs.swap(other.m_runs);
    m_xy.swap(other.m_xy);
    m_uv.swap(other.m_uv);
    m_colors.swap(other.m_colors);
    m_indices.swap(other.m_indices);
}

DrawRecording::~DrawRecording() {
    releaseAll();
}

void DrawRecording::retainAll() {
    for (const Run& run : m_runs)
        if (run.texture) run.texture->retain();
}

void DrawRecording::releaseAll() {
    for (const Run& run : m_runs)
        if (run.texture) run.texture->release();
}

void DrawRecording::clear() {
    releaseAll();
    m_runs.clear();
    m_xy.clear();
    m_uv.clear();
    m_colors.clear();
    m_indices.clear();
}

void DrawRecording::addTriangles(Texture2D* texture, BlendMode blend, const float* xy, const float* uv,
                                 const uint32_t* colors, size_t vertexCount, const int* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    uint32_t version = texture ? texture->getPixelsVersion() : 0;
    // Only the last run may grow, which keeps the drawing order. A texture whose pixels changed
    // since the last call starts a new run, because a run holds a single version.
    bool extend = !m_runs.empty() && !m_runs.back().isRectangle && m_runs.back().texture == texture &&
                  m_runs.back().textureVersion == version && m_runs.back().blend == blend;
    if (!extend) {
        if (texture) texture->retain();
        m_runs.push_back({texture, version, blend, false, m_colors.size(), 0, m_indices.size(), 0});
    }
    Run& run = m_runs.back();
    // The caller's indices count from its own first vertex and are shifted to count from the
    // run's: a second quad joining a run of 4 vertices has its 0, 1, 2 stored as 4, 5, 6.
    int base = static_cast<int>(run.vertexCount);
    m_xy.insert(m_xy.end(), xy, xy + 2 * vertexCount);
    m_uv.insert(m_uv.end(), uv, uv + 2 * vertexCount);
    m_colors.insert(m_colors.end(), colors, colors + vertexCount);
    for (size_t i = 0; i < indexCount; ++i)
        m_indices.push_back(base + indices[i]);
    run.vertexCount += vertexCount;
    run.indexCount += indexCount;
}

void DrawRecording::addRectangle(float x0, float y0, float x1, float y1, uint32_t color) {
    m_runs.push_back({nullptr, 0, BlendMode::Alpha, true, m_colors.size(), 4, m_indices.size(), 0});
    const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
    m_xy.insert(m_xy.end(), corners, corners + 8);
    // Unused by a rectangle, but the zeros keep m_uv in step with m_xy, so that firstVertex fits
    // every vertex array.
    m_uv.insert(m_uv.end(), 8, 0.f);
    m_colors.insert(m_colors.end(), 4, color);
}

Rect DrawRecording::getBounds() const {
    if (m_xy.empty()) return {};
    float x0 = m_xy[0], x1 = m_xy[0], y0 = m_xy[1], y1 = m_xy[1];
    for (size_t i = 2; i + 1 < m_xy.size(); i += 2) {
        x0 = std::min(x0, m_xy[i]);
        x1 = std::max(x1, m_xy[i]);
        y0 = std::min(y0, m_xy[i + 1]);
        y1 = std::max(y1, m_xy[i + 1]);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool DrawRecording::isCacheable() const {
    return std::none_of(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.blend == BlendMode::Additive; });
}

bool DrawRecording::sameShapeAs(const DrawRecording& other, Vec2* offset, float tolerance) const {
    // The comparisons below index both recordings by this one's lengths, so the sizes must match
    // first. m_uv and m_colors grow with m_xy and need no test. Empty recordings fail here, having
    // no first vertex to take an offset from.
    if (m_runs.size() != other.m_runs.size() || m_xy.size() != other.m_xy.size() || m_xy.empty() ||
        m_indices.size() != other.m_indices.size())
        return false;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const Run &a = m_runs[i], &b = other.m_runs[i];
        if (a.texture != b.texture || a.textureVersion != b.textureVersion || a.blend != b.blend ||
            a.isRectangle != b.isRectangle || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
            return false;
    }
    auto same = [](const auto& x, const auto& y) {
        return std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    if (!same(m_uv, other.m_uv) || !same(m_colors, other.m_colors) || !same(m_indices, other.m_indices)) return false;
    // The first vertex sets the move for all: if it went from 10 to 12.5, a vertex that moved
    // 2.505 passes a tolerance of 0.01 and one that moved 2.52 fails.
    Vec2 d(m_xy[0] - other.m_xy[0], m_xy[1] - other.m_xy[1]);
    for (size_t i = 0; i < m_xy.size(); i += 2) {
        if (std::fabs(m_xy[i] - other.m_xy[i] - d.x) > tolerance) return false;
        if (std::fabs(m_xy[i + 1] - other.m_xy[i + 1] - d.y) > tolerance) return false;
    }
    if (offset) *offset = d;
    return true;
}

bool DrawRecording::sameAs(const DrawRecording& other) const {
    // sameShapeAs turns empty recordings away, so they are settled here.
    if (m_xy.empty() && other.m_xy.empty()) return m_runs.size() == other.m_runs.size();
    Vec2 moved;
    // Zero tolerance still accepts a move of the whole, hence the test of the offset.
    return sameShapeAs(other, &moved, 0) && moved.x == 0 && moved.y == 0;
}

}  // namespace engine
