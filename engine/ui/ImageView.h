// ImageView: a widget showing one picture (a file or a sprite frame). By default it takes the
// picture's size; with a size of its own the picture is stretched to fill it.
#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class ImageView : public Widget {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    ImageView() = default;
    static ImageView* create();
    static ImageView* create(const std::string& imageFile, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& imageFile, TextureResType type);

    /// An unreadable picture logs (through the sprite) and leaves the view showing nothing.
    void loadTexture(const std::string& imageFile, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return m_textureFile; }
    Sprite* getVirtualRenderer() const { return m_renderer; }

protected:
    void onSizeChanged() override;
    Size getVirtualRendererSize() const override;

private:
    Sprite* m_renderer = nullptr;
    std::string m_textureFile;
};

}  // namespace engine::ui
