// Listeners: one-by-one touch listeners and named custom-event listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Custom };
    Type getType() const { return m_type; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    /// Engine use (the dispatcher keeps these).
    Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }
    bool isPaused() const { return m_paused; }
    bool isRegistered() const { return m_registered; }

protected:
    explicit EventListener(Type type) : m_type(type) {}

private:
    friend class EventDispatcher;
    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    uint64_t m_order = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }

    /// Return true to claim the touch: its moved/ended/cancelled then come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A claimed touch is not offered to the listeners behind this one.
    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }


private:
    friend class EventDispatcher;
    bool m_swallow = false;
    std::vector<Touch*> m_claimed;
};

class EventListenerCustom : public EventListener {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    EventListenerCustom() : EventListener(Type::Custom) {}
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return m_eventName; }


private:
    friend class EventDispatcher;
    std::string m_eventName;
    std::function<void(EventCustom*)> m_callback;
};

}  // namespace engine
