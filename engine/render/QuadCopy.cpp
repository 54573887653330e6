#include "render/QuadCopy.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPixelTolerance = 0.05f;
constexpr float kLargest = 8192;

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

// A texture coordinate on a whole pixel of a side `size` long: that pixel.
bool wholePixel(float uv, int size, int* pixel) {
    float p = uv * static_cast<float>(size);
    *pixel = static_cast<int>(std::lround(p));
    return near(p, static_cast<float>(*pixel), 0.01f);
}

// Upright source: u grows to the right, v grows downwards (bottom corners carry the larger v).
bool sourceRect(const Vec2 uvs[4], int width, int height, QuadCopy* out) {
    bool upright = uvs[0].x == uvs[3].x && uvs[1].x == uvs[2].x && uvs[0].y == uvs[1].y && uvs[2].y == uvs[3].y;
    if (!upright || uvs[1].x <= uvs[0].x || uvs[0].y <= uvs[3].y) return false;
    int x0, x1, y0, y1;
    if (!wholePixel(uvs[0].x, width, &x0) || !wholePixel(uvs[1].x, width, &x1) ||
        !wholePixel(uvs[3].y, height, &y0) || !wholePixel(uvs[0].y, height, &y1))
        return false;
    out->srcX = x0;
    out->srcY = y0;
    out->srcW = x1 - x0;
    out->srcH = y1 - y0;
    return out->srcW > 0 && out->srcH > 0;
}
}  // namespace

bool QuadCopy::fromQuad(const Vec2 pixels[4], const Vec2 uvs[4], int textureWidth, int textureHeight, QuadCopy* out) {
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(pixels[i].x) || !std::isfinite(pixels[i].y) || std::fabs(pixels[i].x) > kLargest ||
            std::fabs(pixels[i].y) > kLargest)
            return false;
    if (!sourceRect(uvs, textureWidth, textureHeight, out)) return false;
    Vec2 across(pixels[1].x - pixels[0].x, pixels[1].y - pixels[0].y);  // bottom edge, left to right
    Vec2 up(pixels[3].x - pixels[0].x, pixels[3].y - pixels[0].y);      // left edge, bottom to top
    float width = std::hypot(across.x, across.y), height = std::hypot(up.x, up.y);
    if (width < 1 || height < 1) return false;
    // A rectangle: square corners, the fourth corner where the other three put it, not mirrored
    // (up is the bottom edge turned a quarter anticlockwise on screen).
    bool square = std::fabs(across.x * up.x + across.y * up.y) <= kPixelTolerance * (width + height);
    bool closed = near(pixels[2].x, pixels[1].x + up.x, kPixelTolerance) &&
                  near(pixels[2].y, pixels[1].y + up.y, kPixelTolerance);
    if (!square || !closed || across.x * up.y - across.y * up.x >= 0) return false;
    out->dstW = static_cast<int>(std::lround(width));
    out->dstH = static_cast<int>(std::lround(height));
    float centreX = (pixels[0].x + pixels[2].x) / 2, centreY = (pixels[0].y + pixels[2].y) / 2;
    // Rounded the same way on both sides of zero: moved by whole pixels, it moves by as many.
    out->dstX = static_cast<int>(std::floor(centreX - out->dstW / 2.0f + 0.5f));
    out->dstY = static_cast<int>(std::floor(centreY - out->dstH / 2.0f + 0.5f));
    out->angleDegrees = std::atan2(across.y, across.x) * 180.0 / M_PI;
    return true;
}

}  // namespace engine
