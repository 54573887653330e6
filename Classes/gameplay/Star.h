// The star item: the arrow that touches it gets the star power; then it bursts and is gone.
#pragma once

#include <string>

#include "gameplay/GameObject.h"

namespace engine {
class ActionTimeline;
class ValueMap;
}  // namespace engine

class Star : public GameObject {
public:
    static Star* create();
    bool init() override;
    void setObjInfo(const engine::ValueMap& dict);
    /// Plays the collection; the star keeps giving the power until the animation ends.
    void onHit();

private:
    void vanish();

    engine::Node* m_layout = nullptr;
    std::string m_csbPath = "res/Item.csb";
    engine::ActionTimeline* m_timeline = nullptr;
};
