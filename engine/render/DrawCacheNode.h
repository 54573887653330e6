// DrawCacheNode: a group whose subtree is drawn once into a picture and then shown as that one
// picture while the subtree keeps drawing the same thing (moving as a whole is allowed). For
// groups that software rendering fills slowly and that rarely change, such as tilted pictures
// and their labels. Each frame the subtree is still visited, into a recording; when the
// recording differs from the picture's, the picture is drawn again once the subtree has held
// still for a frame — while it animates, its recording is drawn directly, as without a cache.
// The first picture is made at once. A fade from above fades the picture as a whole (the
// subtree is recorded as if opaque). A picture left part of a pixel off by a move is drawn again
// exactly within a few redraws a frame (Renderer::takePictureRedraw), the rest in later frames.
#pragma once

#include <cstdint>

#include "core/Node.h"
#include "core/RefPtr.h"
#include "render/DrawRecording.h"

struct SDL_Renderer;

namespace engine {

class Texture2D;

class DrawCacheNode : public Node {
public:
    DrawCacheNode();
    ~DrawCacheNode() override;
    /// An empty group (identity transform; opacity and colour pass through to the children).
    static DrawCacheNode* create();
    /// A cache that takes the place of `source` (a node not yet in a tree, e.g. a loaded layout's
    /// root): it gets the source's name, tag, geometry and look, and the source's children move
    /// into it in their order. Null when `source` is null or already has a parent.
    static DrawCacheNode* createInPlaceOf(Node* source);

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    /// Off: every cache draws its subtree directly (comparing pictures, measuring). On by default.
    static void setCachingEnabled(bool enabled);
    static bool isCachingEnabled();

    /// How many times the picture was drawn again (tests and benchmarks).
    uint64_t getPictureRedraws() const { return m_redraws; }
    /// Whether the last frame showed the picture (rather than drawing the subtree directly).
    bool wasLastFrameCached() const { return m_lastFrameCached; }

private:
    void drawCurrent(Renderer& renderer);
    bool hasPicture(Renderer& renderer);
    void showPicture(Renderer& renderer, const Vec2& moved);
    bool redrawPicture(Renderer& renderer);
    bool ensureTarget(Renderer& renderer, int width, int height);

    DrawRecording m_current;
    DrawRecording m_previous;
    DrawRecording m_pictured;  // what the picture shows
    RefPtr<Texture2D> m_picture;
    SDL_Renderer* m_pictureOwner = nullptr;
    int m_pictureX = 0, m_pictureY = 0;  // target pixel of the picture's top-left
    uint64_t m_redraws = 0;
    uint8_t m_alpha = 255;  // this frame's opacity of the whole
    bool m_lastFrameCached = false;
};

}  // namespace engine
