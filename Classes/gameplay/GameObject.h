// The base of every stage object but walls and arrows: the fields the stage loader fills, the kind
// code shared with the physics shapes, the scripted glide to a second position, and the area colour
// skin of some gimmicks.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Types.h"

// One bit per kind; the same number is the category bitmask of the kind's physics shapes, so a
// contact can be traced to a kind from the shape alone.
enum class Category : int {
    Arrow = 1,
    Box = 2,
    Gear = 4,
    Girl = 8,
    Star = 16,
    Toggle = 32,
    Player = 64,
    Wall = 128,
    Bomb = 512,
    Obstacle = 1024,
    Fire = 2048,
    Explode = 4096,
    Fugu = 8192,
    None = 65536,
};

/// The category as the bitmask number used by physics shapes.
constexpr int categoryBits(Category category) { return static_cast<int>(category); }

class GameObject : public engine::Node {
public:
    /// Body tag of every explosion blast. Arrow ids start at 0 and only grow, so a blast is never
    /// taken for an arrow; arrow handling skips bodies with this tag.
    static constexpr int kBlastTag = -1;

    /// Same text as the walls' log line.
    static constexpr const char* kNoTargetLog = "afterPos = (0, 0). is exists trace target ?";

    static GameObject* create();
    bool init() override;

    virtual int getTiledId() const { return m_tiledId; }
    virtual void setTiledId(int tiledId) { m_tiledId = tiledId; }
    virtual int getMoveId() const { return m_moveId; }
    virtual void setMoveId(int moveId) { m_moveId = moveId; }
    virtual engine::Vec2 getAfterPos() const { return m_afterPos; }
    virtual void setAfterPos(const engine::Vec2& afterPos) { m_afterPos = afterPos; }
    virtual int getEventId() const { return m_eventId; }
    virtual void setEventId(int eventId) { m_eventId = eventId; }
    virtual float getTime() const { return m_time; }
    virtual void setTime(float time) { m_time = time; }
    virtual float getLimit() const { return m_limit; }
    virtual void setLimit(float limit) { m_limit = limit; }
    virtual bool getIsLoop() const { return m_isLoop; }
    virtual void setIsLoop(bool isLoop) { m_isLoop = isLoop; }
    virtual float getBack() const { return m_back; }
    virtual void setBack(float back) { m_back = back; }
    virtual Category getCategory() const { return m_category; }
    virtual void setCategory(Category category) { m_category = category; }

    /// Glides to afterPos (and back, by isLoop / back / limit). Each call adds a motion on top of
    /// any running one.
    virtual void runEvent();

    /// Gives node's child `childName` the frame framePrefix + area colour + ".png" of
    /// "res/images/color.plist"; colour 1 or less keeps the layout's own picture.
    void updateColor(engine::Node* node, const std::string& childName, const std::string& framePrefix);

    /// The wait between the forward move and the return: limit + 0.5 − time − 0.2 (never below 0).
    static float returnDelay(float limit, float time);

    /// The scripted glide shared with walls: to afterPos in `time` s, then (loop) back and forth
    /// forever, or (back > 0) back to the start in `back` s after returnDelay. Logs and does
    /// nothing when afterPos is (0, 0).
    static void runMotion(engine::Node* node, const engine::Vec2& afterPos, float time, float limit, bool isLoop,
                          float back);

protected:
    // Fresh objects start at zero; init() sets the base defaults (some kinds skip it on purpose).
    int m_tiledId = 0;
    int m_moveId = 0;
    engine::Vec2 m_afterPos;
    int m_eventId = 0;
    float m_time = 0;
    float m_limit = 0;
    bool m_isLoop = false;
    float m_back = 0;
    Category m_category = Category::None;
};
