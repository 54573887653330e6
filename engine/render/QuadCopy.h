// QuadCopy: a textured quad in target pixels as one SDL copy (source rectangle, whole-pixel
// destination rectangle, turn about its centre) when it is a turned and scaled rectangle of an
// upright part of its picture. SDL's software renderer fills any other quad as triangles, many
// times slower; whole pixels keep a picture moved by whole pixels the same picture.
#pragma once

#include "core/Types.h"

namespace engine {

class QuadCopy {
public:
    /// `pixels` are the corners in target pixels (y down) in the order bottom-left, bottom-right,
    /// top-right, top-left of the picture; `uvs` their texture coordinates; the picture is
    /// `textureWidth` × `textureHeight`. False when the quad is not such a rectangle (skewed,
    /// mirrored, a picture stored turned, a source not on whole pixels, too small or huge).
    static bool fromQuad(const Vec2 pixels[4], const Vec2 uvs[4], int textureWidth, int textureHeight, QuadCopy* out);

    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    int dstX = 0, dstY = 0, dstW = 0, dstH = 0;
    double angleDegrees = 0;  // clockwise on screen, about the destination's centre
};

}  // namespace engine
