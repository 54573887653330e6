// SpriteBatchNode: one texture shared by many sprites (its children, or sprites made from its
// texture elsewhere). Sprites sharing a texture are drawn in one batch by the renderer anyway;
// this node keeps the texture loaded and says how many sprites to expect.
#pragma once

#include <string>

#include "core/Node.h"
#include "core/RefPtr.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;
    static constexpr size_t kDefaultCapacity = 29;

    /// A picture file through the texture cache; null (and one log line) when it cannot be read.
    static SpriteBatchNode* create(const std::string& filename, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture);
    size_t getCapacity() const { return m_capacity; }

private:
    RefPtr<Texture2D> m_texture;
    size_t m_capacity = kDefaultCapacity;
};

}  // namespace engine
