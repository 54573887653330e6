// The fruit box: a crate that opens and vanishes when an arrow or a blast hits it.
#pragma once

#include <string>

#include "gameplay/GameObject.h"

namespace engine {
class ActionTimeline;
class ValueMap;
}  // namespace engine

class Box : public GameObject {
public:
    static Box* create();
    bool init() override;
    /// Places the box, reads its fruit ("boxType") and builds the crate of that fruit, closed.
    void setObjInfo(const engine::ValueMap& dict);
    /// Opens the crate; at the end of the animation the box is hidden and takes no more contacts.
    void onHit();

    int getBoxType() const { return m_boxType; }
    const std::string& getCsbPath() const { return m_csbPath; }

private:
    void loadLayout();
    void vanish();

    engine::Node* m_layout = nullptr;
    int m_boxType = 3;
    std::string m_csbPath;
    std::string m_hitAnimName = "danboru_anim";
    engine::ActionTimeline* m_timeline = nullptr;
};
