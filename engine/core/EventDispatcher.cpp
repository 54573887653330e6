/*
 * Keeps listeners in one list and delivers custom events and touches to them. Registration retains
 * a listener; removal only clears its m_registered flag, and purge later erases and releases it.
 * While m_dispatching is above zero no purge happens, so callbacks may add or remove listeners,
 * even from nested dispatches. A touch is first offered to listeners in priority and drawing
 * order, and those that claim it receive its later moves and its end.
 */
#include "core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "core/Director.h"
#include "core/Log.h"
#include "core/Node.h"
#include "core/Scene.h"
#include "core/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) { return createWithInit<Touch>(id, location); }
bool Touch::init(int id, const Vec2& location) {
    m_id = id;
    // The three positions start equal, so a touch that has not moved shows no displacement.
    m_location = m_previous = m_start = location;
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createWithInit<EventListenerTouchOneByOne>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    return createWithInit<EventListenerCustom>(eventName, std::move(callback));
}
bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    m_eventName = eventName;
    m_callback = std::move(callback);
    return true;
}

EventDispatcher::~EventDispatcher() {
    // Gives back the reference taken when the listener was added.
    for (EventListener* l : m_listeners) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A registered listener is refused, since a second entry would call it twice for one event.
    if (!listener || !node || listener->m_registered) {
        log("addEventListenerWithSceneGraphPriority: bad listener or node; ignored");
        return;
    }
    listener->retain();
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    listener->m_registered = true;
    // A listener on a node that is not running starts paused and receives nothing until
    // resumeEventListenersForTarget is called for that node.
    listener->m_paused = !node->isRunning();
    listener->m_order = m_nextOrder++;
    m_listeners.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because scene-graph listeners carry that value.
    if (!listener || priority == 0 || listener->m_registered) {
        log("addEventListenerWithFixedPriority: bad listener or priority 0; ignored");
        return;
    }
    listener->retain();
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_registered = true;
    listener->m_paused = false;
    listener->m_order = m_nextOrder++;
    m_listeners.push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 satisfies the non-zero rule. It does not affect the calling order, as
    // dispatchEvent goes through custom listeners in the order they were added.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// The flag takes effect at once, even in the middle of a dispatch, because listenerIsLive checks
// it before each call. Erasing waits until no dispatch is running.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->m_registered) return;
    listener->m_registered = false;
    if (m_dispatching == 0) purge();
}

void EventDispatcher::purge() {
    // The flag is read before release, which may destroy the listener.
    std::erase_if(m_listeners, [](EventListener* l) {
        if (l->m_registered) return false;
        l->release();
        return true;
    });
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener) unregister(listener);
}

// Marks the node's listeners and then, if asked, walks down the tree. During a dispatch the marks
// are enough, and the outermost dispatch purges them when it ends.
void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_registered = false;
    if (m_dispatching == 0) purge();
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (EventListener* l : m_listeners)
        if (l->m_type == EventListener::Type::Custom && static_cast<EventListenerCustom*>(l)->m_eventName == eventName)
            l->m_registered = false;
    if (m_dispatching == 0) purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : m_listeners) l->m_registered = false;
    if (m_dispatching == 0) purge();
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = true;
    if (recursive)
        for (Node* c : node->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = false;
    if (recursive)
        for (Node* c : node->getChildren()) resumeEventListenersForTarget(c, true);
}

// The dispatch loops ask this right before each callback rather than when they gather their
// targets, because an earlier callback may have removed, disabled or paused the listener.
bool EventDispatcher::listenerIsLive(const EventListener* l) const {
    return l->m_registered && l->m_enabled && !l->m_paused;
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Touch events are ignored here; they need a Touch and go through dispatchTouchEvent.
    if (!m_enabled || !event || event->getType() != Event::Type::Custom) return;
    auto* custom = static_cast<EventCustom*>(event);
    // Works on a copy of the list, since a callback that adds a listener can make m_listeners
    // reallocate. A listener added that way does not receive the current event.
    std::vector<EventListener*> targets;
    for (EventListener* l : m_listeners)
        if (l->m_type == EventListener::Type::Custom && static_cast<EventListenerCustom*>(l)->m_eventName == custom->getEventName())
            targets.push_back(l);
    ++m_dispatching;
    for (EventListener* l : targets) l->retain();
    for (EventListener* l : targets) {
        if (event->isStopped()) break;
        if (!listenerIsLive(l)) continue;
        event->setCurrentTarget(l->m_node);
        // Called through a copy, so a callback that replaces its listener's m_callback does not
        // destroy the function being run.
        auto callback = static_cast<EventListenerCustom*>(l)->m_callback;
        if (callback) callback(custom);
    }
    for (EventListener* l : targets) l->release();
    // Nested dispatches each count up and down, and only the outermost one reaches zero and
    // purges.
    if (--m_dispatching == 0) purge();
}

namespace {
// Visit order of the running scene: later means drawn on top, so it gets touches first.
void numberNodes(Node* node, std::unordered_map<const Node*, size_t>& order, size_t& next) {
    // Sorting comes first because the loop below stops at the first child whose z order is not
    // negative.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberNodes(children[i], order, next);
    // A node is numbered between its negative children and the rest. Children A (−1) and B (0) of
    // P give A 0, P 1, B 2, so B is offered a touch first, then P, then A.
    order[node] = next++;
    for (; i < children.size(); ++i) numberNodes(children[i], order, next);
}
}  // namespace

// Builds the calling order afresh for each new touch: negative fixed priorities, then scene-graph
// listeners, then positive fixed priorities. Paused and disabled listeners are still in the
// result; the caller filters them.
std::vector<EventListenerTouchOneByOne*> EventDispatcher::touchListenersInOrder() const {
    std::unordered_map<const Node*, size_t> order;
    size_t next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) numberNodes(scene, order, next);
    std::vector<EventListenerTouchOneByOne*> before, graph, after;
    for (EventListener* l : m_listeners) {
        if (l->m_type != EventListener::Type::TouchOneByOne) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (l->m_node) {
            // Nodes outside the running scene have no number, so their listeners are left out.
            // This also lets the sort below use order.at without a missing key.
            if (order.count(l->m_node)) graph.push_back(t);
        } else {
            (l->m_fixedPriority < 0 ? before : after).push_back(t);
        }
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        // Lower priority numbers go first, and equal ones keep the order in which they were added.
        return a->m_fixedPriority != b->m_fixedPriority ? a->m_fixedPriority < b->m_fixedPriority : a->m_order < b->m_order;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Front-most node first; for listeners on one node, the one added last first.
    std::stable_sort(graph.begin(), graph.end(), [&order](EventListener* a, EventListener* b) {
        size_t oa = order.at(a->m_node), ob = order.at(b->m_node);
        return oa != ob ? oa > ob : a->m_order > b->m_order;
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchTouchEvent(EventTouch::EventCode code, Touch* touch) {
    if (!m_enabled || !touch) return;
    EventTouch event(code);
    ++m_dispatching;
    // Keeps the touch alive if a callback gives up the last other reference to it.
    touch->retain();
    if (code == EventTouch::EventCode::Began) dispatchTouchBegan(event, touch);
    else dispatchTouchFollowUp(event, touch);
    touch->release();
    if (--m_dispatching == 0) purge();
}

// Offers a new touch to each live listener in turn. Returning true from onTouchBegan claims the
// touch, and a claiming listener with m_swallow set ends the round. One that returns false is
// passed over and gets none of the later events of this touch.
void EventDispatcher::dispatchTouchBegan(EventTouch& event, Touch* touch) {
    auto listeners = touchListenersInOrder();
    for (auto* l : listeners) l->retain();
    for (auto* l : listeners) {
        if (event.isStopped()) break;
        if (!listenerIsLive(l) || !l->onTouchBegan) continue;
        event.setCurrentTarget(l->m_node);
        auto began = l->onTouchBegan;
        if (!began(touch, &event)) continue;
        // Claims are matched by pointer, so the caller has to pass the same Touch object for the
        // moves and the end.
        l->m_claimed.push_back(touch);
        if (l->m_swallow) break;
    }
    for (auto* l : listeners) l->release();
}

// Sends a move, end or cancel to the listeners that claimed the touch, in the order they were
// added rather than in drawing order. m_swallow plays no part here, so several claimers can each
// follow one touch.
void EventDispatcher::dispatchTouchFollowUp(EventTouch& event, Touch* touch) {
    using Code = EventTouch::EventCode;
    bool finishing = event.getEventCode() == Code::Ended || event.getEventCode() == Code::Cancelled;
    // Gathered before any callback runs, as callbacks may change both m_listeners and the claims.
    std::vector<EventListenerTouchOneByOne*> claimers;
    for (EventListener* l : m_listeners) {
        if (l->m_type != EventListener::Type::TouchOneByOne) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        if (std::find(t->m_claimed.begin(), t->m_claimed.end(), touch) != t->m_claimed.end()) claimers.push_back(t);
    }
    for (auto* l : claimers) l->retain();
    for (auto* l : claimers) {
        // The claim is dropped before the checks below, so a paused listener or a stopped event
        // leaves no pointer to a finished touch behind.
        if (finishing) std::erase(l->m_claimed, touch);
        if (event.isStopped() || !listenerIsLive(l)) continue;
        event.setCurrentTarget(l->m_node);
        std::function<void(Touch*, Event*)> fn;
        switch (event.getEventCode()) {
            case Code::Moved: fn = l->onTouchMoved; break;
            case Code::Ended: fn = l->onTouchEnded; break;
            case Code::Cancelled: fn = l->onTouchCancelled; break;
            // dispatchTouchEvent sends Began to dispatchTouchBegan, so here the case only
            // completes the switch.
            case Code::Began: break;
        }
        if (fn) fn(touch, &event);
    }
    for (auto* l : claimers) l->release();
}

}  // namespace engine
