// A polygon that arrows bounce off, painted in the area's wall colour. A wall of a motion group
// glides to the group's "after" marker (and back) like the stage objects do.
#pragma once

#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

namespace engine {
class ValueMap;
}

class Wall : public engine::Node {
public:
    /// Fill opacity of a see-through wall.
    static constexpr float kMeshAlpha = 100.0f;

    static Wall* create();
    bool init() override;

    virtual engine::Vec2 getAfterPos() const { return m_afterPos; }
    virtual void setAfterPos(const engine::Vec2& afterPos) { m_afterPos = afterPos; }
    virtual int getMoveId() const { return m_moveId; }
    virtual void setMoveId(int moveId) { m_moveId = moveId; }
    virtual float getAlpha() const { return m_alpha; }
    virtual void setAlpha(float alpha) { m_alpha = alpha; }
    virtual int getEventId() const { return m_eventId; }
    virtual void setEventId(int eventId) { m_eventId = eventId; }
    virtual bool getIsLoop() const { return m_isLoop; }
    virtual void setIsLoop(bool isLoop) { m_isLoop = isLoop; }
    virtual int getTime() const { return m_time; }
    virtual void setTime(int time) { m_time = time; }
    virtual float getLimit() const { return m_limit; }
    virtual void setLimit(float limit) { m_limit = limit; }
    virtual float getBack() const { return m_back; }
    virtual void setBack(float back) { m_back = back; }

    /// Builds outline, body, paint and motion settings from the wall's stage dictionary.
    void setWallInfo(const engine::ValueMap& dict);
    /// The outline in stage-layer coordinates.
    std::vector<engine::Vec2> getVecs() const;
    void runEvent();

private:
    void readOutline(const engine::ValueMap& dict);
    void attachBody(const char* templateName);
    void readMotion(const engine::ValueMap& dict);
    void paintOutline();

    std::vector<engine::Vec2> m_vecs;
    engine::Vec2 m_afterPos;
    int m_moveId = 0;
    float m_alpha = 255;
    int m_eventId = 0;
    bool m_isLoop = false;
    int m_time = 3;
    float m_limit = 20;
    float m_back = 0;
};
