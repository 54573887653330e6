// The switch: its lever swings when an arrow or a blast hits it, and the scene then starts the
// motion of every wall and object listening to its trigger number.
#pragma once

#include "gameplay/GameObject.h"

namespace engine {
class PhysicsBody;
class ValueMap;
}

class Toggle : public GameObject {
public:
    static Toggle* create();
    bool init() override;
    void setObjInfo(const engine::ValueMap& dict);
    /// Swings the lever the way `force` points. With a limit under 0.1 s the switch stays down
    /// for good; otherwise the lever comes back after limit + 0.5 s and the switch works again.
    void onHit();
    /// Hit in the physics step now running: its dome and lever each report the same hit, and
    /// only the first one counts.
    bool isSwitching() const { return m_switching; }

    virtual int getTriggerId() const { return m_triggerId; }
    virtual void setTriggerId(int id) { m_triggerId = id; }
    virtual engine::Vec2 getForce() const { return m_force; }
    virtual void setForce(engine::Vec2 force) { m_force = force; }
    float getLimit() const override { return m_limit; }
    void setLimit(float limit) override { m_limit = limit; }

private:
    void disableAfterStep(engine::PhysicsBody* body);

    engine::Node* m_layout = nullptr;
    bool m_switching = false;
    int m_triggerId = 0;
    engine::Vec2 m_force;
    float m_limit = 0;
    const char* m_leverName = "gimmick_swich_mov_2";
    const char* m_baseName = "gimmick_swich_1";
    const char* m_leverColor = "images/gimmick_swich_mov";
    const char* m_baseColor = "images/gimmick_swich";
};
