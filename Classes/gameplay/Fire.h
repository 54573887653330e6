// The fire: burns every arrow that touches it; it can stand on a floor, a wall or a ceiling.
#pragma once

#include "gameplay/GameObject.h"

namespace engine {
class ValueMap;
}

class Fire : public GameObject {
public:
    static Fire* create();
    bool init() override;
    /// Places the fire and turns it to its "floor": "left" 90°, "right" −90°, "up" 180°.
    void setObjInfo(const engine::ValueMap& dict);
    /// The fire itself does not change; the scene stops the arrow.
    void onHit() {}

private:
    engine::Node* m_layout = nullptr;
};
