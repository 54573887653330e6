#include "ui/SceneNodes.h"

#include "data/StringUtil.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace SceneNodes {

namespace {
// The next step of a path from `begin`: "//name" searches the whole subtree, "name" the direct
// children. Leaves `begin` at the next step's start, or past the end after the last one.
engine::Node* step(engine::Node* from, const std::string& path, size_t& begin) {
    bool deep = path.compare(begin, 2, "//") == 0;
    if (deep) begin += 2;
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(begin, end - begin);
    begin = path.compare(end, 2, "//") == 0 ? end : end + 1;
    if (name.empty()) return nullptr;
    return from->getChildByName(deep ? "//" + name : name);
}
}  // namespace

engine::Node* childAt(engine::Node* from, const std::string& path) {
    size_t begin = 0;
    while (from && begin <= path.size()) from = step(from, path, begin);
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
    return MLUtil::StringUtil::formatText("%02d", value);
}

}  // namespace SceneNodes
