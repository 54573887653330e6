/*
 * Draws one textured quad from a texture, a rectangle in it and an offset inside the content. The
 * create functions build a sprite, run the matching init and return it autoreleased, or delete it
 * and return null when init fails. A new picture goes in as texture first, then setTextureRect,
 * which also sets the content size; draw later turns that stored state into corners and texture
 * coordinates.
 */
#include "render/Sprite.h"

#include "core/Log.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

Sprite::~Sprite() = default;

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = new Sprite();
    if (s->initWithFile(filename)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return texture ? createWithTexture(texture, Rect(Vec2(), texture->getContentSize())) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* s = new Sprite();
    if (s->initWithTexture(texture, rect, rotated)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = new Sprite();
    if (s->initWithSpriteFrame(frame)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? createWithSpriteFrame(frame) : nullptr;
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    // Runs before any picture is set, so an init overridden in a subclass sees a sprite without a
    // texture here.
    init();
    setTextureRetained(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setSpriteFrame(frame);
    return true;
}

// Changes the texture alone and leaves the rectangle describing the previous picture, so callers
// with a new picture set the rectangle right after. The RefPtr member holds the reference.
void Sprite::setTextureRetained(Texture2D* texture) {
    if (texture == m_texture) return;
    markVisibleChange();
    m_texture = texture;
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureRetained(texture);
    // With null the old rectangle and content size stay; draw then stops at its texture check.
    if (texture) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (texture) setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Centres the rectangle in the untrimmed size: 60 × 40 inside 100 × 80 gives (20, 20). With
    // equal sizes the offset is zero.
    Vec2 offset{(untrimmedSize.width - rect.size.width) / 2, (untrimmedSize.height - rect.size.height) / 2};
    // Animations set the frame they show every frame; the same one again changes nothing.
    if (!(rect == m_rect) || rotated != m_rectRotated || offset != m_rectOffset) markVisibleChange();
    m_rect = rect;
    m_rectRotated = rotated;
    m_rectOffset = offset;
    setContentSize(untrimmedSize);
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == m_flippedX) return;
    m_flippedX = flipped;
    markVisibleChange();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == m_flippedY) return;
    m_flippedY = flipped;
    markVisibleChange();
}

void Sprite::setBlendMode(BlendMode mode) {
    if (mode == m_blendMode) return;
    m_blendMode = mode;
    markVisibleChange();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTextureRetained(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // Must follow setTextureRect, which overwrites the offset with the centred one. A frame offset
    // of (5, -10) on a centred (20, 20) ends as (25, 10).
    m_rectOffset += frame->getOffset();
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!m_texture) return nullptr;
    Size size = getContentSize();
    // Takes the centring back out, so the frame gets only its own offset: a stored (25, 10) less
    // (20, 20) gives (5, -10) again, and setSpriteFrame can add it anew.
    Vec2 centred{(size.width - m_rect.size.width) / 2, (size.height - m_rect.size.height) / 2};
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_rectOffset - centred, size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_texture || m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    float w = m_rect.size.width, h = m_rect.size.height;
    float tw = static_cast<float>(m_texture->getPixelsWide()), th = static_cast<float>(m_texture->getPixelsHigh());
    // Corners of the shown picture in its own y-down pixels: BL, BR, TR, TL (flips swap them).
    Vec2 local[4] = {{0, h}, {w, h}, {w, 0}, {0, 0}};
    Vec2 corners[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 l = local[i];
        // Node space has y up, so the row is turned over: the bottom-left corner (0, h) lands
        // exactly on m_rectOffset. This comes before the flips, which therefore change only the
        // source pixel a corner takes, not its place.
        corners[i] = transform.apply({m_rectOffset.x + l.x, m_rectOffset.y + h - l.y});
        if (m_flippedX) l.x = w - l.x;
        if (m_flippedY) l.y = h - l.y;
        // A rotated frame is stored turned clockwise: (lx, ly) sits at (x0 + h - ly, y0 + lx).
        Vec2 atlas = m_rectRotated ? Vec2(m_rect.origin.x + h - l.y, m_rect.origin.y + l.x)
                                   : Vec2(m_rect.origin.x + l.x, m_rect.origin.y + l.y);
        // Dividing by the texture size gives 0 to 1 coordinates. A rotated 60 × 40 rectangle at
        // (10, 20) covers 40 × 60 pixels: its top-right corner (60, 0) reads (50, 80), which is
        // (0.5, 0.4) in a 100 × 200 texture.
        uvs[i] = {atlas.x / tw, atlas.y / th};
    }
    renderer.drawQuad(m_texture.get(), m_blendMode, corners, uvs, Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
