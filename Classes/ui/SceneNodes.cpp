#include "ui/SceneNodes.h"

#include <cstdio>

#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace SceneNodes {

engine::Node* childAt(engine::Node* from, const std::string& path) {
    if (path.rfind("//", 0) == 0) return from ? from->getChildByName(path) : nullptr;
    size_t begin = 0;
    while (from && begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        from = from->getChildByName(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return from;
}

void setText(engine::Node* from, const std::string& path, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(childAt(from, path))) label->setString(text);
}

void setVisibleAt(engine::Node* from, const std::string& path, bool visible) {
    if (engine::Node* node = childAt(from, path)) node->setVisible(visible);
}

void setPicture(engine::Node* from, const std::string& path, const std::string& image) {
    engine::Node* node = childAt(from, path);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(image);
    else if (auto* view = dynamic_cast<engine::ui::ImageView*>(node)) view->loadTexture(image);
}

void removeAt(engine::Node* from, const std::string& path) {
    if (engine::Node* node = childAt(from, path)) node->removeFromParent();
}

std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

}  // namespace SceneNodes
