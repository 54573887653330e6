// Sprite: a textured rectangle — a whole picture, a part of one, or a sprite frame of a sheet.
// Its content size follows the picture (the untrimmed size for a trimmed frame).
#pragma once

#include <string>

#include "core/Node.h"
#include "core/RefPtr.h"
#include "render/Renderer.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    Sprite() = default;
    ~Sprite() override;

    /// An empty sprite (no texture; draws nothing until given one).
    static Sprite* create();
    /// A picture file through the texture cache; null (and one log line) when it cannot be read.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame from the sprite-frame cache; null when there is none of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    /// Shows the whole of another texture (the content size becomes its size).
    void setTexture(Texture2D* texture);
    /// A picture file through the cache; keeps the old texture when the file cannot be read.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture.get(); }
    /// The part of the texture shown (pixels, origin top-left, y down); the content size follows.
    void setTextureRect(const Rect& rect);
    /// `untrimmedSize` becomes the content size; the rectangle is drawn centred in it.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    /// Texture, rectangle and trimming of the frame (the node's anchor is left as it is).
    void setSpriteFrame(SpriteFrame* frame);
    /// A frame from the sprite-frame cache; logs and keeps the current one when missing.
    void setSpriteFrame(const std::string& name);
    /// A frame describing what the sprite shows now (new object, autoreleased).
    SpriteFrame* getSpriteFrame() const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendMode(BlendMode mode);
    BlendMode getBlendMode() const { return m_blendMode; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void setTextureRetained(Texture2D* texture);

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    /// Where the rectangle sits inside the content (y up, bottom-left corner).
    Vec2 m_rectOffset;
    bool m_flippedX = false, m_flippedY = false;
    BlendMode m_blendMode = BlendMode::Alpha;
};

}  // namespace engine
