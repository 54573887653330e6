// Instant actions: call a function, show, hide, remove the node, place it.
#pragma once

#include <functional>

#include "actions/Action.h"
#include "core/Types.h"

namespace engine {

// Whatever the function captures lives as long as this action, and pointers in it must stay valid
// until the call.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;

private:
    // May be empty, in which case update does nothing.
    std::function<void()> m_fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
};

// Later actions in the same Sequence run only if that sequence still has its target after the
// removal.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;

private:
    // Set once in init, so repeated runs put the node at the same spot.
    Vec2 m_position;
};

}  // namespace engine
