/*
 * Turns drawing calls into stored point lists and hands them to the renderer whenever the node is
 * drawn. Polygons, rectangles, circles and segments all end in addShape, which drops shapes with
 * under three points or no alpha and marks a visible change. draw then transforms the points and
 * mixes in the node's displayed colour and opacity, in the order the shapes were added.
 */
#include "render/DrawNode.h"

#include <cmath>

namespace engine {
namespace {
uint8_t channel(float f, float factor = 1) {
    // The clamp comes before the factor, so a part above 1 counts as 1: 1.5 with factor 0.5 gives
    // 127.5, rounded to 128.
    float v = std::fmin(1.f, std::fmax(0.f, f)) * factor;
    return static_cast<uint8_t>(std::lround(v * 255));
}
}  // namespace

void DrawNode::addShape(std::vector<Vec2> points, const Color4F& color) {
    if (points.size() < 3 || color.a <= 0) return;
    m_shapes.push_back({std::move(points), color});
    markVisibleChange();
}

void DrawNode::clear() {
    if (m_shapes.empty()) return;
    m_shapes.clear();
    markVisibleChange();
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!vertices || count < 3) return;
    addShape(std::vector<Vec2>(vertices, vertices + count), fillColor);
    // The fill is added first, so the border covers its edge. A width of 4 passes radius 2: two
    // units inside, two outside.
    if (borderWidth <= 0) return;
    // The border: one segment per edge, centred on it.
    for (int i = 0; i < count; ++i) drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth / 2, borderColor);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addShape({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    if (radius <= 0) return;
    segments = std::max(3u, segments);
    std::vector<Vec2> points;
    points.reserve(segments);
    for (unsigned int i = 0; i < segments; ++i) {
        float a = angle + 2 * static_cast<float>(M_PI) * i / segments;
        points.push_back(center + Vec2(std::cos(a), std::sin(a)) * radius);
    }
    addShape(std::move(points), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 along = (to - from).getNormalized();
    if (along == Vec2() || radius <= 0) return;
    Vec2 n = Vec2(-along.y, along.x) * radius;
    // Both ends move out by the radius too: (0,0) to (10,0) with radius 1 covers x -1 to 11.
    Vec2 e = along * radius;
    addShape({from - e - n, to + e - n, to + e + n, from - e + n}, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    Color3B tint = getDisplayedColor();
    float opacity = getDisplayedOpacity() / 255.f;
    std::vector<Vec2> world;
    for (const Shape& shape : m_shapes) {
        world.clear();
        for (const Vec2& p : shape.points) world.push_back(transform.apply(p));
        Color4B c(channel(shape.color.r, tint.r / 255.f), channel(shape.color.g, tint.g / 255.f),
                  channel(shape.color.b, tint.b / 255.f), channel(shape.color.a, opacity));
        renderer.drawPolygon(world.data(), world.size(), c);
    }
}

}  // namespace engine
