/*
 * Keeps a reference to one texture, plus a capacity that is stored and handed back but sizes
 * nothing here. Creation returns null when there is no texture.
 */
#include "render/SpriteBatchNode.h"

#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

SpriteBatchNode::~SpriteBatchNode() = default;

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    SpriteBatchNode* node = new SpriteBatchNode();
    if (node->initWithTexture(texture, capacity)) return static_cast<SpriteBatchNode*>(node->autorelease());
    delete node;
    return nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture) return false;
    setTexture(texture);
    m_capacity = capacity;
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    // Null is ignored, so a node that has a texture can swap it for another but not lose it
    // through this call.
    if (!texture || texture == m_texture) return;
    m_texture = texture;
}

}  // namespace engine
