// One finger (or the mouse) on the screen, in design coordinates.
#pragma once

#include "core/Ref.h"
#include "core/Types.h"

namespace engine {

class Touch : public Ref {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Touch() = default;
    static Touch* create(int id, const Vec2& location);
    bool init(int id, const Vec2& location);

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }
    /// Engine use: the platform moves the touch.
    void moveTo(const Vec2& location) {
        m_previous = m_location;
        m_location = location;
    }


private:
    int m_id = 0;
    Vec2 m_location, m_previous, m_start;
};

}  // namespace engine
