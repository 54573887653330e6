// One eased glide of a scroll position from a start to a target over a time (ease out: fast
// start, soft landing), shared by the list and the page view.
#pragma once

#include <algorithm>

namespace engine::ui {

class EasedScroll {
public:
    void start(float from, float to, float seconds) {
        m_from = from;
        m_to = to;
        m_time = seconds;
        m_elapsed = 0;
        m_active = true;
    }
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }

    /// Advances by dt and returns the position now; the glide ends once it reaches the target.
    float step(float dt) {
        m_elapsed += dt;
        float t = m_time > 0 ? std::min(1.0f, m_elapsed / m_time) : 1.0f;
        float eased = 1 - (1 - t) * (1 - t);
        if (t >= 1) m_active = false;
        return m_from + (m_to - m_from) * eased;
    }

private:
    float m_from = 0, m_to = 0, m_time = 0, m_elapsed = 0;
    bool m_active = false;
};

}  // namespace engine::ui
