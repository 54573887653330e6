/*
 * Puts a picture on a sprite, from a sprite frame or an image file, and scales and centres a
 * sprite in a box. Fitting uses the sprite's current size, so it has to follow loading.
 */
#include "ui/PictureFit.h"

#include "render/Sprite.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace engine::ui {

namespace {
// The rectangle is reset along with the texture, so no area of the old picture remains.
void clearPicture(Sprite* sprite) {
    sprite->setTexture(static_cast<Texture2D*>(nullptr));
    sprite->setTextureRect(Rect());
}
}  // namespace

bool loadPicture(Sprite* sprite, const std::string& name, Widget::TextureResType type) {
    if (!sprite) return false;
    SpriteFrame* frame = nullptr;
    // At most one of the two gets set. An empty name asks neither cache, clears the sprite and
    // returns false.
    Texture2D* texture = nullptr;
    // The caches log what they cannot find.
    if (!name.empty() && type == Widget::TextureResType::PLIST) frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!name.empty() && type == Widget::TextureResType::LOCAL) texture = TextureCache::getInstance().addImage(name);
    if (frame) sprite->setSpriteFrame(frame);
    else if (texture) sprite->setTexture(texture);
    else clearPicture(sprite);
    return frame || texture;
}

void fitPicture(Sprite* sprite, const Size& box, bool natural, float extraScale) {
    if (!sprite) return;
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(box.width / 2, box.height / 2);
    const Size& picture = sprite->getContentSize();
    // A picture without width or height would mean dividing by zero below.
    if (natural || picture.width <= 0 || picture.height <= 0) {
        sprite->setScale(extraScale);
        return;
    }
    // Each axis scales on its own, so proportions may change: 100 x 50 in a 200 x 200 box gets
    // scales 2 and 4, times extraScale.
    sprite->setScale(box.width / picture.width * extraScale, box.height / picture.height * extraScale);
}

}  // namespace engine::ui
