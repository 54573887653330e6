// DrawNode: shapes drawn in code — filled polygons with an optional border, filled circles and
// segments — kept until clear(). Coordinates are in the node's own space.
#pragma once

#include <vector>

#include "core/Node.h"
#include "render/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    DrawNode() = default;
    static DrawNode* create() { return createWithInit<DrawNode>(); }

    /// A simple polygon (convex or not) in `fillColor`, outlined `borderWidth` wide in `borderColor`.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
        drawPolygon(vertices, count, color, 0, color);
    }
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// A filled circle of `segments` sides (at least 3).
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& center, float radius, const Color4F& color) {
        drawSolidCircle(center, radius, 0, 32, color);
    }
    /// A line `radius` thick on each side with square ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// Forgets every shape.
    void clear();
    size_t getShapeCount() const { return m_shapes.size(); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    struct Shape {
        std::vector<Vec2> points;
        Color4F color;
    };
    void addShape(std::vector<Vec2> points, const Color4F& color);

    std::vector<Shape> m_shapes;
};

}  // namespace engine
