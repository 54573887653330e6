// SpriteFrame: one picture inside a texture: its rectangle, whether it is stored turned, and how
// it sits inside the untrimmed original.
#pragma once

#include <string>

#include "core/Ref.h"
#include "core/RefPtr.h"
#include "core/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    /// The whole rectangle `rect` (pixels, origin top-left, y down) of a picture file.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    /// `rect` has the un-turned size; a rotated frame occupies h × w in the atlas (turned 90°
    /// clockwise). `offset` (y up) moves the trimmed centre from the original's centre.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    /// Anchor the sheet asks for (0.5, 0.5 unless it says otherwise).
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }

private:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
    Vec2 m_anchorPoint{0.5f, 0.5f};
};

}  // namespace engine
