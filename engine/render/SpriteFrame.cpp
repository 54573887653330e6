/*
 * Bundles a texture reference with the rectangle, turn, offset and original size that
 * Sprite::setSpriteFrame reads back. Both shorter create paths end in the full createWithTexture,
 * which returns an autoreleased frame, or null without a texture.
 */
#include "render/SpriteFrame.h"

#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

SpriteFrame::~SpriteFrame() = default;

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed picture: the original size equals the rectangle's and the offset is zero, so a
    // sprite showing it places the rectangle at its content's origin.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    if (frame->initWithTexture(texture, rect, rotated, offset, originalSize))
        return static_cast<SpriteFrame*>(frame->autorelease());
    delete frame;
    return nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
    if (!texture) return false;
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

}  // namespace engine
