/*
 * Keeps a list of retained actions for each target and steps them on every update. An Element
 * holds one target's actions; m_elements gives the stepping order and m_byTarget the lookup.
 * Removal only empties a slot, then stops and releases the action; compact() later erases empty
 * slots and deletes Elements without actions. During update() that clean-up is put off, so
 * callbacks can add and remove actions without shifting the indexes in use.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "core/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    // The paused argument counts only for a target's first action; an existing Element keeps its
    // own state.
    if (!e) {
        e = new Element{target, {}, paused};
        m_elements.push_back(e);
        m_byTarget[target] = e;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& e, size_t index) {
    Action* a = e.actions[index];
    if (!a) return;
    // The slot is emptied before stop(), so a removal made from inside stop() finds null and
    // cannot release the action twice.
    e.actions[index] = nullptr;
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] == action) {
            removeAt(*e, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) removeAt(*e, i);
    // Forget the target at once: it may be on its way out of memory.
    m_byTarget.erase(target);
    // A null target makes update() skip this Element, and keeps compact() from erasing a newer map
    // entry for the same address.
    e->target = nullptr;
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i] && e->actions[i]->getTag() == tag) {
            removeAt(*e, i);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i] && e->actions[i]->getTag() == tag) removeAt(*e, i);
    compact();
}

void ActionManager::removeAllActions() {
    for (Element* e : m_elements)
        for (size_t i = 0; i < e->actions.size(); ++i) removeAt(*e, i);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a; }));
}

void ActionManager::pauseTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    m_inUpdate = true;
    // Targets added by a callback wait for the next update. Actions added to the Element being
    // stepped still run in this one, as its size is read again on each pass.
    size_t count = m_elements.size();
    for (size_t ei = 0; ei < count && ei < m_elements.size(); ++ei) {
        Element* e = m_elements[ei];
        if (e->paused || !e->target) continue;
        // The target and each action stay alive while they step, even if a callback removes them.
        RefPtr<Node> target = e->target;
        for (size_t i = 0; i < e->actions.size(); ++i) {
            RefPtr<Action> a = e->actions[i];
            if (!a) continue;
            a->step(dt);
            // The step may have removed the action itself; its slot is then null and must not be
            // removed again.
            if (e->actions.size() > i && e->actions[i] == a && a->isDone()) removeAt(*e, i);
            if (e->paused || !e->target) break;
        }
    }
    m_inUpdate = false;
    compact();
}

void ActionManager::compact() {
    // Erasing now would move slots and delete Elements that update() is still walking; it calls
    // again when its loop is over.
    if (m_inUpdate) return;
    for (Element* e : m_elements) std::erase(e->actions, nullptr);
    std::erase_if(m_elements, [this](Element* e) {
        if (!e->actions.empty()) return false;
        if (e->target) m_byTarget.erase(e->target);
        delete e;
        return true;
    });
}

}  // namespace engine
