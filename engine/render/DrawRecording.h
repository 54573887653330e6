// DrawRecording: what a subtree drew in one frame, in target pixels — runs of triangles (one
// texture and blend mode each) and plain rectangles, in drawing order. A draw cache compares two
// recordings to know whether its picture still shows what the subtree would draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Types.h"
#include "render/Renderer.h"

namespace engine {

class Texture2D;

class DrawRecording {
public:
    struct Run {
        Texture2D* texture = nullptr;  // retained while recorded; null for plain colour
        uint32_t textureVersion = 0;
        BlendMode blend = BlendMode::Alpha;
        bool isRectangle = false;  // four corners in `xy`, filled with the first colour
        size_t firstVertex = 0, vertexCount = 0;
        size_t firstIndex = 0, indexCount = 0;  // indices count from firstVertex
    };

    DrawRecording() = default;
    DrawRecording(const DrawRecording& other);
    DrawRecording& operator=(const DrawRecording& other);
    ~DrawRecording();
    /// Exchanges contents without touching reference counts.
    void swap(DrawRecording& other) noexcept;

    void clear();
    bool empty() const { return m_runs.empty(); }

    /// Triangles already in target pixels (`xy` two floats a vertex, `uv` likewise).
    void addTriangles(Texture2D* texture, BlendMode blend, const float* xy, const float* uv, const uint32_t* colors,
                      size_t vertexCount, const int* indices, size_t indexCount);
    /// An axis-aligned rectangle in target pixels filled with one colour.
    void addRectangle(float x0, float y0, float x1, float y1, uint32_t color);

    const std::vector<Run>& getRuns() const { return m_runs; }
    const float* xy(const Run& run) const { return m_xy.data() + 2 * run.firstVertex; }
    const float* uv(const Run& run) const { return m_uv.data() + 2 * run.firstVertex; }
    const uint32_t* colors(const Run& run) const { return m_colors.data() + run.firstVertex; }
    const int* indices(const Run& run) const { return m_indices.data() + run.firstIndex; }

    /// The smallest rectangle holding every vertex (pixels, y down).
    Rect getBounds() const;
    /// Only alpha-blended or opaque runs: additive light cannot be kept in a picture and then
    /// blended as one.
    bool isCacheable() const;
    /// The same drawing as `other`, perhaps moved as a whole: same runs, textures, colours and
    /// texture coordinates, and every vertex moved by the same `*offset` (within `tolerance` pixels).
    bool sameShapeAs(const DrawRecording& other, Vec2* offset, float tolerance = 0.01f) const;
    /// Exactly the same drawing, in the same place (two empty recordings are the same).
    bool sameAs(const DrawRecording& other) const;

private:
    void retainAll();
    void releaseAll();

    std::vector<Run> m_runs;
    std::vector<float> m_xy;
    std::vector<float> m_uv;
    std::vector<uint32_t> m_colors;
    std::vector<int> m_indices;
};

}  // namespace engine
