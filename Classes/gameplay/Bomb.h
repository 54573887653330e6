// The bomb: explodes when an arrow or another blast reaches it, and its round blast hits every
// kind an arrow hits. A bomb set off by a blast waits 0.3 s, so a row of bombs goes off in turn.
#pragma once

#include <string>
#include <vector>

#include "gameplay/GameObject.h"

namespace engine {
class Action;
class ActionTimeline;
class ValueMap;
}  // namespace engine

class Explode;

class Bomb : public GameObject {
public:
    static Bomb* create();
    bool init() override;
    /// Places the bomb and puts its (still bodiless) blast at the middle of its layout.
    void setObjInfo(const engine::ValueMap& dict);
    /// Lights the bomb once: at once when it is the first of its chain, else after 0.3 s.
    void onHit();

    virtual float getRadius() const { return m_radius; }
    virtual void setRadius(float radius) { m_radius = radius; }
    virtual bool getIsHit() const { return m_isHit; }
    virtual void setIsHit(bool hit) { m_isHit = hit; }
    virtual bool getIsFirst() const { return m_isFirst; }
    virtual void setIsFirst(bool first) { m_isFirst = first; }
    Explode* getBlast() const { return m_blast; }

    /// The pauses between two idle wobbles, in seconds (the same on every bomb).
    static std::vector<float> idleWaits();

private:
    void startIdle();
    void playIdleOnce();
    void explode();
    void burstHearts();
    void armBlast();
    void finish();

    engine::Node* m_layout = nullptr;
    Explode* m_blast = nullptr;
    engine::Action* m_idleActions = nullptr;
    float m_radius = 300;
    bool m_isHit = false;
    bool m_isFirst = false;
    std::string m_csbPath = "res/gimimick_bom.csb";
    std::string m_idleAnimName = "bom_anim";
    std::string m_outAnimName = "bom_out";
    engine::ActionTimeline* m_timeline = nullptr;
};
