// Helpers shared by the picture widgets: loading a sprite from a file or a frame, and fitting
// it into a widget's box.
#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

/// Puts the picture on the sprite; false (the sprite left empty) when it cannot be loaded.
bool loadPicture(Sprite* sprite, const std::string& name, Widget::TextureResType type);
/// Centres the sprite in `box`; stretches it to fill the box unless `natural`.
void fitPicture(Sprite* sprite, const Size& box, bool natural, float extraScale = 1.0f);

}  // namespace engine::ui
