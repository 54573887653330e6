// Events handed to listeners: touches and named custom events.
#pragma once

#include <string>

namespace engine {

class Node;

class Event {
public:
    enum class Type { Touch, Custom };
    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;
    Type getType() const { return m_type; }
    /// No further listener receives this event.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    /// The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };
    explicit EventTouch(EventCode code) : Event(Type::Touch), m_code(code) {}
    EventCode getEventCode() const { return m_code; }

private:
    EventCode m_code;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name, void* userData = nullptr)
        : Event(Type::Custom), m_name(name), m_userData(userData) {}
    const std::string& getEventName() const { return m_name; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

private:
    std::string m_name;
    void* m_userData;
};

}  // namespace engine
