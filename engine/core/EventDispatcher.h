// Delivers touches (front-most node first) and named custom events to their listeners.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventListener.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The listener follows the node: paused while the node is not running, removed with it.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Priority < 0 comes before every scene-graph listener, > 0 after them; 0 is not allowed.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName, std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    /// Calls every listener of that name at once, in the order they were added.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    void dispatchEvent(Event* event);
    /// Entry point for the platform: one phase of one touch.
    void dispatchTouchEvent(EventTouch::EventCode code, Touch* touch);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    std::vector<EventListenerTouchOneByOne*> touchListenersInOrder() const;
    void dispatchTouchBegan(EventTouch& event, Touch* touch);
    void dispatchTouchFollowUp(EventTouch& event, Touch* touch);
    void unregister(EventListener* listener);
    void purge();
    bool listenerIsLive(const EventListener* listener) const;

    std::vector<EventListener*> m_listeners;
    uint64_t m_nextOrder = 0;
    int m_dispatching = 0;
    bool m_enabled = true;
};

}  // namespace engine
