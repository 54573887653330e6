// Steps every running action once per frame, target by target in the order they first ran one.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Retains the action and starts it on target.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // null = removed while stepping
        bool paused = false;
    };
    Element* find(const Node* target) const;
    void removeAt(Element& e, size_t index);
    void compact();

    std::vector<Element*> m_elements;
    std::unordered_map<const Node*, Element*> m_byTarget;
    bool m_inUpdate = false;
};

}  // namespace engine
