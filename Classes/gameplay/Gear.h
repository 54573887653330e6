// The gear: a toothed wheel that turns for ever, from the stage's start or from its switch.
#pragma once

#include "gameplay/GameObject.h"

namespace engine {
class ValueMap;
}

class Gear : public GameObject {
public:
    static Gear* create();
    bool init() override;
    /// Places the gear and reads its speed; without an "event" it starts turning at once.
    void setObjInfo(const engine::ValueMap& dict);
    /// One full turn every `speed` seconds, for ever (each call adds a turn on top).
    void runEvent() override;

    float getSpeed() const { return m_speed; }

private:
    engine::Node* m_layout = nullptr;
    float m_speed = 10;
    const char* m_colorChild = "gimmick_01_1";
    const char* m_colorPrefix = "images/gimmick_01_";
};
