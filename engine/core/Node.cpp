/*
 * Keeps a tree of nodes, turns their geometry into matrices, and draws them back to front. A
 * parent retains its children; adding one to a running parent enters it, removing one exits it
 * first, and timers, actions, listeners and physics bodies follow these two events. Setters ignore
 * equal values, otherwise mark the cached matrix stale where geometry is involved and ask for a
 * new frame if the node can be seen. visit() carries the world matrix down the tree, while the
 * conversion helpers build it by climbing to the root.
 */
#include "core/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "actions/ActionManager.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {
// One counter serves all nodes, so arrival numbers are unique and rise with each insertion or
// reorder; they break ties between equal z-orders.
uint64_t g_nextArrival = 1;

float degToRad(float d) { return d * 3.14159265358979323846f / 180.0f; }

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

Node::Node() = default;

Node* Node::create() { return createWithInit<Node>(); }

Node::~Node() {
    // Whatever still points at this node must forget it: timers, actions, listeners, children.
    Director* director = Director::getInstance();
    // The managers are tested for null here, unlike in the helpers above, so a node can still be
    // destroyed when the director has none.
    if (director->getScheduler()) director->getScheduler()->unscheduleAllForTarget(this);
    if (director->getActionManager()) director->getActionManager()->removeAllActionsFromTarget(this);
    if (director->getEventDispatcher()) director->getEventDispatcher()->removeEventListenersForTarget(this);
    // A child held by someone else outlives this node, so its parent pointer is cleared before the
    // reference taken in insertChild is given back.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    // The body may also have other owners. It leaves the world and loses its link to this node
    // before the reference is dropped, or it would keep a dangling pointer.
    if (m_physicsBody) {
        m_physicsBody->removeFromWorld();
        m_physicsBody->setNode(nullptr);
        m_physicsBody.reset();
    }
}

// Keeps the z-order the child already carries, for example one set by setLocalZOrder while it had
// no parent.
void Node::addChild(Node* child) { addChild(child, child ? child->m_localZOrder : 0); }

// The tag is stored before the child is inserted, so its onEnter can already read it.
void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->m_name = name;
    addChild(child, localZOrder);
}

// The other overloads end here. The asserts stop a debug build; where they are compiled out, the
// tests after them turn a null or already owned child into a no-op. When this node is not running
// the child does not enter yet: this node's own onEnter will do it later.
void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: null child");
    if (!child) return;
    assert(!child->m_parent && "addChild: child already has a parent");
    if (child->m_parent) {
        log("addChild: node already has a parent; ignored");
        return;
    }
    insertChild(child, localZOrder);
    if (m_running) child->onEnter();
}

// The retain is paired with a release in detachChild or the destructor. Sorting is put off until
// the next visit, so adding many children costs one sort. The change is reported through this node
// because the child is not running yet and would count as unseen.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_orderOfArrival = g_nextArrival++;
    m_children.push_back(child);
    m_childrenSorted = false;
    if (child->m_visible) markVisibleChange();
}

Node* Node::getChildByName(const std::string& name) const {
    // rfind from position 0 can match only at the start, so this is a prefix test: "//hero"
    // searches the subtree for "hero".
    if (name.rfind("//", 0) == 0) return findDescendantByName(name.substr(2));
    for (Node* c : m_children)
        if (c->m_name == name) return c;
    return nullptr;
}

// Each child is compared before its own descendants, and those before the next sibling; with
// duplicate names the first in that order wins.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* c : m_children) {
        if (c->m_name == name) return c;
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

// With (z, arrival) pairs (0, 5), (-1, 7), (0, 2) the result is (-1, 7), (0, 2), (0, 5). The flag
// makes the call in every visit cheap while nothing has changed.
void Node::sortAllChildren() {
    if (m_childrenSorted) return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenSorted = true;
}

// Two children at z 0 have arrivals 4 and 6: reordering the first to 0 again puts it above the
// second and needs a frame, reordering the second changes nothing visible. The test must run
// before the fields are overwritten, since it compares the old values.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) return;
    // The child becomes the last of its z-order: the drawing changes unless it already was.
    bool moves = child->m_localZOrder != localZOrder || std::any_of(m_children.begin(), m_children.end(), [&](Node* c) {
        return c != child && c->m_localZOrder == localZOrder && c->m_orderOfArrival > child->m_orderOfArrival;
    });
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = g_nextArrival++;
    m_childrenSorted = false;
    if (moves) markVisibleChange();
}

// With a parent the change must go through reorderChild so that the list is sorted again; without
// one the value just waits for addChild.
void Node::setLocalZOrder(int z) {
    if (m_parent) m_parent->reorderChild(this, z);
    else m_localZOrder = z;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

// A pointer that is not a direct child, null included, is not found and nothing happens.
void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive until it has fully left.
    child->retain();
    // onExit and cleanup run while the parent link still stands, so they can still reach the
    // scene.
    if (m_running) child->onExit();
    if (cleanup) child->cleanup();
    // Those handlers may have changed the list, so the index is trusted only if it still names
    // this child; otherwise the child is searched for by value.
    if (index < m_children.size() && m_children[index] == child) m_children.erase(m_children.begin() + static_cast<long>(index));
    else std::erase(m_children, child);
    child->m_parent = nullptr;
    if (child->m_visible) markVisibleChange();
    // The first release undoes the retain above, the second gives up the parent's ownership and
    // may destroy the child.
    child->release();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

// Working from the back means erasing shifts no other child, and the list is read afresh each
// round because exit handlers may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!m_children.empty()) detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::setPosition(const Vec2& position) {
    assert(!std::isnan(position.x) && !std::isnan(position.y) && "setPosition: NaN");
    if (m_position == position) return;
    m_position = position;
    markGeometryChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == m_anchorPoint) return;
    m_anchorPoint = anchor;
    markGeometryChanged();
}

// The anchor is a fraction of the size: (0.5, 0.5) on 100 x 40 gives (50, 20).
Vec2 Node::getAnchorPointInPoints() const {
    return {m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_ignoreAnchor) return;
    m_ignoreAnchor = ignore;
    markGeometryChanged();
}

void Node::setContentSize(const Size& size) {
    if (size.width == m_contentSize.width && size.height == m_contentSize.height) return;
    m_contentSize = size;
    markGeometryChanged();
}

// Both angles are compared because the skew setters can make them differ.
void Node::setRotation(float degrees) {
    if (m_rotationX == degrees && m_rotationY == degrees) return;
    m_rotationX = m_rotationY = degrees;
    markGeometryChanged();
}
void Node::setRotationSkewX(float degrees) {
    if (degrees == m_rotationX) return;
    m_rotationX = degrees;
    markGeometryChanged();
}
void Node::setRotationSkewY(float degrees) {
    if (degrees == m_rotationY) return;
    m_rotationY = degrees;
    markGeometryChanged();
}
void Node::setSkewX(float degrees) {
    if (degrees == m_skewX) return;
    m_skewX = degrees;
    markGeometryChanged();
}
void Node::setSkewY(float degrees) {
    if (degrees == m_skewY) return;
    m_skewY = degrees;
    markGeometryChanged();
}
void Node::setScale(float scale) { setScale(scale, scale); }
void Node::setScale(float sx, float sy) {
    if (m_scaleX == sx && m_scaleY == sy) return;
    m_scaleX = sx;
    m_scaleY = sy;
    markGeometryChanged();
}
void Node::setScaleX(float sx) { setScale(sx, m_scaleY); }
void Node::setScaleY(float sy) { setScale(m_scaleX, sy); }

// Climbs to the root, so one hidden ancestor is enough to answer false.
bool Node::isShownInScene() const {
    if (!m_running) return false;
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

void Node::markVisibleChange() const {
    if (isShownInScene()) Director::markVisibleChange();
}

// The matrix is marked stale even for an unseen node, or it would appear at its old place later.
// Descendants need no mark: their cached matrices are relative to their parent.
void Node::markGeometryChanged() {
    m_transformDirty = true;
    markVisibleChange();
}

void Node::setVisible(bool visible) {
    if (visible == m_visible) return;
    // Shown or hidden, the node itself changes what is on screen when its parents show.
    m_visible = true;
    // With the flag forced to true, only the running state and the parents decide. Otherwise
    // hiding a node would count as a change to an unseen one, and no frame would be asked for to
    // remove it.
    markVisibleChange();
    m_visible = visible;
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    markVisibleChange();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == m_cascadeOpacity) return;
    m_cascadeOpacity = enabled;
    markVisibleChange();
}

void Node::setColor(const Color3B& color) {
    if (color.r == m_color.r && color.g == m_color.g && color.b == m_color.b) return;
    m_color = color;
    markVisibleChange();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == m_cascadeColor) return;
    m_cascadeColor = enabled;
    markVisibleChange();
}

// The climb stops at the first parent that does not cascade or that is an opacity group. Division
// rounds down: 128 under a cascading parent of 128 gives 16384 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned int value = m_opacity;
    for (const Node* p = m_parent; p && p->m_cascadeOpacity && !p->m_opacityGroup; p = p->m_parent)
        value = value * p->m_opacity / 255;
    return static_cast<uint8_t>(value);
}

// Works per channel like the opacity, but opacity groups do not stop it: 200 under 100 gives 78.
Color3B Node::getDisplayedColor() const {
    unsigned int r = m_color.r, g = m_color.g, b = m_color.b;
    for (const Node* p = m_parent; p && p->m_cascadeColor; p = p->m_parent) {
        r = r * p->m_color.r / 255;
        g = g * p->m_color.g / 255;
        b = b * p->m_color.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// Rebuilt only when stale; the cache is mutable so that const callers can fill it.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!m_transformDirty) return m_transform;
    // Rotation skews are clockwise in degrees; a Y skew of 180 mirrors the node.
    float rx = -degToRad(m_rotationX), ry = -degToRad(m_rotationY);
    float cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry);
    // The x axis takes the Y angle and the y axis the X angle; equal angles give a plain rotation.
    // A Y angle of 180 makes cy -1, which flips x.
    AffineTransform rs{cy * m_scaleX, sy * m_scaleX, -sx * m_scaleY, cx * m_scaleY, 0, 0};
    // In a.concat(b), b applies first, so the shear acts before scale and rotation.
    if (m_skewX != 0 || m_skewY != 0) {
        AffineTransform shear{1, std::tan(degToRad(m_skewY)), std::tan(degToRad(m_skewX)), 1, 0, 0};
        rs = rs.concat(shear);
    }
    Vec2 anchor = getAnchorPointInPoints();
    // Take position (10, 10) and anchor (50, 20) without rotation or scale. Normally the node's
    // corner lands at (-40, -10); when the anchor is ignored the origin is (60, 30) and the corner
    // lands at (10, 10). Rotation and scale pivot on the anchor either way.
    Vec2 origin = m_ignoreAnchor ? m_position + anchor : m_position;
    AffineTransform t = AffineTransform::translation(origin.x, origin.y).concat(rs);
    m_transform = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// Only this node's content size counts; children reaching beyond it do not enlarge the box.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// The topmost ancestor is the scene only if it is of that type; a detached subtree yields null.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->m_parent) n = n->m_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::onEnter() {
    // Set before any handler runs, so a child added meanwhile enters at once through addChild, and
    // the loop's m_running test keeps it from entering twice.
    m_running = true;
    resume();
    attachPhysicsBody();
    std::vector<Node*> children = m_children;
    for (Node* c : children) {
        c->retain();
        if (c->m_parent == this && !c->m_running) c->onEnter();
        c->release();
    }
}

// Timers, actions and listeners are only paused, so a node removed without cleanup picks them up
// when it enters again.
void Node::onExit() {
    pause();
    detachPhysicsBody();
    m_running = false;
    std::vector<Node*> children = m_children;
    for (Node* c : children) {
        c->retain();
        if (c->m_parent == this && c->m_running) c->onExit();
        c->release();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher()->removeEventListenersForTarget(this);
    std::vector<Node*> children = m_children;
    for (Node* c : children) c->cleanup();
}

// A timer made before the node runs starts paused and is released by the resume in onEnter. The
// callback holds a bare pointer to this node, which is why the destructor unschedules everything.
void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(SchedulerFunc callback, float interval, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, kRepeatForever, 0, !m_running, key);
}

void Node::schedule(SchedulerFunc callback, float interval, unsigned int repeat, float delay, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

// Repeat 0 means a single run after the delay.
void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    scheduler()->schedule(std::move(callback), this, 0, 0, delay, !m_running, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

// An action given to a node that is not running waits, paused, for onEnter.
Action* Node::runAction(Action* action) {
    assert(action && "runAction: null action");
    if (!action) return nullptr;
    actionManager()->addAction(action, this, !m_running);
    return action;
}
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }
void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager()->getNumberOfRunningActionsInTarget(this); }

void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    dispatcher()->pauseEventListenersForTarget(this);
}

// onEnter calls this, so a pause made before the node enters does not last.
void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    dispatcher()->resumeEventListenersForTarget(this);
}

// A hidden node skips its whole subtree. The index carries over between the loops: children at z
// -1, 0 and 2 are drawn as -1, this node, 0, 2.
void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!m_visible) return;
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    sortAllChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) m_children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, world);
}

// The old body is unlinked before the pointer is replaced, as that may drop its last reference.
// Null just detaches. If the node is not running, onEnter adds the new body to the world.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == m_physicsBody) return;
    if (m_physicsBody) {
        m_physicsBody->removeFromWorld();
        m_physicsBody->setNode(nullptr);
    }
    m_physicsBody = body;
    if (!body) return;
    body->setNode(this);
    if (m_running) attachPhysicsBody();
}

// Without a scene or a physics world the body stays with the node but outside any world.
void Node::attachPhysicsBody() {
    if (!m_physicsBody) return;
    Scene* scene = getScene();
    if (scene && scene->getPhysicsWorld()) m_physicsBody->addToWorld(scene->getPhysicsWorld());
}

void Node::detachPhysicsBody() {
    if (m_physicsBody) m_physicsBody->removeFromWorld();
}

}  // namespace engine
