#include "render/PolygonTriangulator.h"

namespace engine {
namespace {
float signedArea(const Vec2* p, size_t n) {
    float a = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++) a += p[j].cross(p[i]);
    return a / 2;
}

bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

// Corner `i` of the remaining ring is an ear when it is convex and holds no other corner.
bool isEar(const Vec2* p, const std::vector<int>& ring, size_t i) {
    size_t n = ring.size();
    const Vec2& a = p[ring[(i + n - 1) % n]];
    const Vec2& b = p[ring[i]];
    const Vec2& c = p[ring[(i + 1) % n]];
    if ((b - a).cross(c - b) <= 0) return false;
    for (size_t k = 0; k < n; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (insideTriangle(p[ring[k]], a, b, c)) return false;
    }
    return true;
}
}  // namespace

std::vector<int> triangulatePolygon(const Vec2* points, size_t count) {
    std::vector<int> out;
    if (count < 3) return out;
    // Work counter-clockwise so "convex" means a left turn.
    std::vector<int> ring(count);
    bool ccw = signedArea(points, count) >= 0;
    for (size_t i = 0; i < count; ++i) ring[i] = static_cast<int>(ccw ? i : count - 1 - i);
    while (ring.size() > 3) {
        size_t ear = 0;
        while (ear < ring.size() && !isEar(points, ring, ear)) ++ear;
        // Degenerate input (self-crossing, collinear runs): clip anyway rather than loop for ever.
        if (ear == ring.size()) ear = 0;
        size_t n = ring.size();
        out.insert(out.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
        ring.erase(ring.begin() + static_cast<long>(ear));
    }
    out.insert(out.end(), ring.begin(), ring.end());
    return out;
}

}  // namespace engine
