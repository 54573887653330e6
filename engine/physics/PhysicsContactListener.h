// A listener of contact-begin events of one physics world (PhysicsWorld::addContactListener).
#pragma once

#include <functional>

#include "core/Ref.h"
#include "physics/PhysicsContact.h"

namespace engine {

class PhysicsContactListener : public Ref {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    PhysicsContactListener() = default;
    static PhysicsContactListener* create();
    bool init() { return true; }

    /// Called while the world steps, for shape pairs whose masks ask for a report. Return false to
    /// cancel the collision of that pair until the shapes separate. Changes to bodies, shapes and
    /// nodes made here are applied right after the step.
    std::function<bool(PhysicsContact& contact)> onContactBegin;

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    bool m_enabled = true;
};

}  // namespace engine
