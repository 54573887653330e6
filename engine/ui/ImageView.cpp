/*
 * Shows one picture through a child sprite. A load records the name, puts the picture on the
 * sprite, updates the widget's size from it and fits the sprite into the widget's box; a resize
 * repeats just the fit.
 */
#include "ui/ImageView.h"

#include "render/Sprite.h"
#include "ui/PictureFit.h"

namespace engine::ui {

ImageView* ImageView::create() { return createWithInit<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFile, TextureResType type) {
    return createWithInit<ImageView>(imageFile, type);
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    // The picture is a child: colour and opacity given to the view reach it.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_renderer = Sprite::create();
    addChild(m_renderer, -1);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::init(const std::string& imageFile, TextureResType type) {
    if (!init()) return false;
    loadTexture(imageFile, type);
    return true;
}

void ImageView::loadTexture(const std::string& imageFile, TextureResType type) {
    m_textureFile = imageFile;
    loadPicture(m_renderer, imageFile, type);
    updateContentSizeFromRenderer();
    // The scale depends on the picture's own size, so a new picture needs a new fit even in an
    // unchanged box: in a fixed width of 200, a picture 100 wide needs scale 2, one 50 wide needs
    // 4.
    onSizeChanged();
}

Size ImageView::getVirtualRendererSize() const { return m_renderer ? m_renderer->getContentSize() : Size(); }

void ImageView::onSizeChanged() { fitPicture(m_renderer, getContentSize(), isIgnoreContentAdaptWithSize()); }

}  // namespace engine::ui
