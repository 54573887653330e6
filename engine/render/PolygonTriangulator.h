// Splits a simple polygon (convex or not, either winding) into triangles by ear clipping.
#pragma once

#include <cstddef>
#include <vector>

#include "core/Types.h"

namespace engine {

/// Indices into `points`, three per triangle. Empty for fewer than three points.
std::vector<int> triangulatePolygon(const Vec2* points, size_t count);

}  // namespace engine
