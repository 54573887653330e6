#include "render/DrawCacheNode.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Director.h"
#include "core/Log.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace engine {
namespace {
bool g_cachingEnabled = true;
// Pixels within which two vertices count as the same place.
constexpr float kTolerance = 0.01f;
constexpr int kLargestPicture = 4096;

// Blending onto transparent leaves colours multiplied by their alpha; the picture is blended
// again as straight alpha, like every other picture, so it is divided back.
void unmultiplyAlpha(uint32_t* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = pixels[i];
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        pixels[i] = (a << 24) | (channel((p >> 16) & 255) << 16) | (channel((p >> 8) & 255) << 8) | channel(p & 255);
    }
}
}  // namespace

DrawCacheNode::DrawCacheNode() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

DrawCacheNode::~DrawCacheNode() = default;

void DrawCacheNode::setCachingEnabled(bool enabled) {
    g_cachingEnabled = enabled;
}
bool DrawCacheNode::isCachingEnabled() {
    return g_cachingEnabled;
}

DrawCacheNode* DrawCacheNode::create() {
    return createWithInit<DrawCacheNode>();
}

DrawCacheNode* DrawCacheNode::createInPlaceOf(Node* source) {
    if (!source || source->getParent()) return nullptr;
    DrawCacheNode* cache = create();
    if (!cache) return nullptr;
    cache->setName(source->getName());
    cache->setTag(source->getTag());
    cache->setUserData(source->getUserData());
    cache->setContentSize(source->getContentSize());
    cache->setAnchorPoint(source->getAnchorPoint());
    cache->setIgnoreAnchorPointForPosition(source->isIgnoreAnchorPointForPosition());
    cache->setPosition(source->getPosition());
    cache->setRotationSkewX(source->getRotationSkewX());
    cache->setRotationSkewY(source->getRotationSkewY());
    cache->setSkewX(source->getSkewX());
    cache->setSkewY(source->getSkewY());
    cache->setScale(source->getScaleX(), source->getScaleY());
    cache->setLocalZOrder(source->getLocalZOrder());
    cache->setVisible(source->isVisible());
    cache->setOpacity(source->getOpacity());
    cache->setCascadeOpacityEnabled(source->isCascadeOpacityEnabled());
    cache->setColor(source->getColor());
    cache->setCascadeColorEnabled(source->isCascadeColorEnabled());
    std::vector<Node*> children = source->getChildren();
    for (Node* child : children) {
        child->retain();
        source->removeChild(child, false);
        cache->addChild(child, child->getLocalZOrder());
        child->release();
    }
    return cache;
}

void DrawCacheNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    m_lastFrameCached = false;
    // A cache inside a cache: the outer one records this one's drawing.
    if (!isVisible() || renderer.isRecording() || !renderer.getSDLRenderer())
        return Node::visit(renderer, parentTransform);
    // Fading, the subtree is recorded as if opaque and its picture is faded as a whole: a fade
    // costs no redraw of the picture (and parts lying over each other do not show through).
    m_alpha = g_cachingEnabled ? getDisplayedOpacity() : 255;
    m_current.clear();
    setOpacityGroup(m_alpha != 255);
    renderer.beginRecording(&m_current);
    Node::visit(renderer, parentTransform);
    renderer.endRecording();
    setOpacityGroup(false);
    // Without caching the subtree still draws as recorded (turned pictures as triangles), so a
    // picture compared with it shows what the cache would have drawn directly.
    if (!g_cachingEnabled) return renderer.replay(m_current, {0, 0});
    if (m_alpha != 0 && !m_current.empty() && renderer.isOnTarget(m_current.getBounds())) drawCurrent(renderer);
    // Changed since the last frame: the picture is made (or put in its exact place) once the
    // subtree holds still, which takes one more frame even if nothing else moves.
    if (!m_current.sameAs(m_previous)) markVisibleChange();
    m_previous.swap(m_current);
}

// The picture when it shows the subtree, else a new picture once the subtree has kept its shape
// for a frame, else the subtree's drawing itself (it is animating).
void DrawCacheNode::drawCurrent(Renderer& renderer) {
    Vec2 sincePrevious;
    bool sameShape = m_current.sameShapeAs(m_previous, &sincePrevious);
    bool still = sameShape && std::fabs(sincePrevious.x) < kTolerance && std::fabs(sincePrevious.y) < kTolerance;
    Vec2 moved;
    bool pictured = hasPicture(renderer);
    if (pictured && m_current.sameShapeAs(m_pictured, &moved)) {
        Vec2 whole(std::round(moved.x), std::round(moved.y));
        bool aligned = std::fabs(moved.x - whole.x) < kTolerance && std::fabs(moved.y - whole.y) < kTolerance;
        // Moving, the picture follows to the nearest pixel; at rest it is drawn again exactly, in
        // a later frame when this one's redraws are used up (a page of cells stopping at once).
        if (aligned || !still) return showPicture(renderer, whole);
        if (!renderer.takePictureRedraw()) {
            Director::markVisibleChange();  // drawn now, so shown: the next frame must come
            return showPicture(renderer, whole);
        }
    }
    // The first picture is made at once: drawing it costs about what drawing the subtree does,
    // and the next frame shows it if nothing changed.
    bool worthIt = sameShape || !pictured;
    if (worthIt && m_current.isCacheable() && redrawPicture(renderer)) return showPicture(renderer, {0, 0});
    renderer.replay(m_current, {0, 0}, m_alpha);
}

bool DrawCacheNode::hasPicture(Renderer& renderer) {
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    return m_picture && m_pictureOwner == sdl && m_picture->getSDLTexture(sdl);
}

void DrawCacheNode::showPicture(Renderer& renderer, const Vec2& moved) {
    renderer.drawPicture(m_picture.get(), m_pictureX + static_cast<int>(moved.x),
                         m_pictureY + static_cast<int>(moved.y), m_alpha);
    m_lastFrameCached = true;
}

bool DrawCacheNode::redrawPicture(Renderer& renderer) {
    const DrawRecording& recording = m_current;
    // Whatever the picture held is gone once drawing into it starts.
    m_pictured.clear();
    Rect bounds = recording.getBounds();
    if (!std::isfinite(bounds.getMinX()) || !std::isfinite(bounds.getMinY()) || !std::isfinite(bounds.getMaxX()) ||
        !std::isfinite(bounds.getMaxY()))
        return false;
    // A pixel of margin: edges that touch a pixel's border still land inside.
    int x0 = static_cast<int>(std::floor(bounds.getMinX())) - 1,
        y0 = static_cast<int>(std::floor(bounds.getMinY())) - 1;
    int x1 = static_cast<int>(std::ceil(bounds.getMaxX())) + 1, y1 = static_cast<int>(std::ceil(bounds.getMaxY())) + 1;
    int width = x1 - x0, height = y1 - y0;
    // Larger than a screen: not worth a picture; draw it directly.
    if (width > kLargestPicture || height > kLargestPicture || !ensureTarget(renderer, width, height)) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    SDL_Texture* target = m_picture->getSDLTexture(renderer.getSDLRenderer());
    Vec2 shift(static_cast<float>(-x0), static_cast<float>(-y0));
    if (!renderer.drawIntoTexture(recording, shift, target, pixels.data(), width * 4)) return false;
    unmultiplyAlpha(pixels.data(), pixels.size());
    if (SDL_UpdateTexture(target, nullptr, pixels.data(), width * 4) != 0) {
        log("a cached picture could not be updated: %s", SDL_GetError());
        return false;
    }
    m_pictured = recording;
    m_pictureX = x0;
    m_pictureY = y0;
    ++m_redraws;
    return true;
}

// A render-target texture of the size, on this renderer (the old one is kept when it fits).
bool DrawCacheNode::ensureTarget(Renderer& renderer, int width, int height) {
    SDL_Renderer* sdl = renderer.getSDLRenderer();
    if (m_picture && m_pictureOwner == sdl && m_picture->getSDLTexture(sdl) && m_picture->getPixelsWide() == width &&
        m_picture->getPixelsHigh() == height)
        return true;
    m_picture.reset();
    m_pictureOwner = nullptr;
    m_pictured.clear();
    SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        log("a cached picture could not be made: %s", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    m_picture = RefPtr<Texture2D>::adopt(new Texture2D());
    m_picture->initWithDeviceTexture(sdl, texture, width, height);
    m_pictureOwner = sdl;
    return true;
}

}  // namespace engine
