// Node: the element of the scene graph. Children are owned (retained) by their parent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/RefPtr.h"
#include "core/Scheduler.h"
#include "core/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class PhysicsBody;

class Node : public Ref {
public:
    /// Use create(); the constructor is public only so create helpers can reach it.
    Node();
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // Children
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// A direct child by name; a name starting with "//" searches the whole subtree depth first.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    /// Depth-first search of the whole subtree (not this node itself).
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    /// Children sorted by local z-order, then by insertion.
    void sortAllChildren();

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    // Identity
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

    // Geometry
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    /// Degrees, clockwise positive; sets both rotation skews.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotationX; }
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return m_rotationX; }
    float getRotationSkewY() const { return m_rotationY; }
    /// Shear in degrees.
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Look
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    /// Own opacity times the parents' that pass theirs on.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }

    // Transforms
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like the above, but node coordinates are relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle in the parent's coordinates.
    Rect getBoundingBox() const;

    // Lifecycle
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    /// Stops actions, timers and listeners of this node and its subtree.
    virtual void cleanup();
    /// The scene this node is in (null when not attached to one).
    Scene* getScene() const;

    // Updates and timers (paused while the node is not running)
    virtual void update(float dt) { (void)dt; }
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    void schedule(SchedulerFunc callback, float interval, const std::string& key);
    void schedule(SchedulerFunc callback, const std::string& key) { schedule(std::move(callback), 0, key); }
    void schedule(SchedulerFunc callback, float interval, unsigned int repeat, float delay, const std::string& key);
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    /// Pauses/resumes this node's actions, timers and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // Drawing
    /// Draws children with z < 0, itself, then the rest, under the parent's world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// The one draw hook of drawable nodes; `transform` maps node space to the world.
    virtual void draw(Renderer& renderer, const AffineTransform& transform) {
        (void)renderer;
        (void)transform;
    }

    // Physics
    /// Attaches a body (retained). The body follows the node into and out of its scene's world.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return m_physicsBody.get(); }

protected:
    /// While set, what lies below this node sees its opacity as if this node and its parents
    /// were opaque: a draw cache records its subtree so, then fades the picture as a whole.
    void setOpacityGroup(bool group) { m_opacityGroup = group; }
    void setTransformDirty() { markGeometryChanged(); }
    /// What this node draws changed: the next frame draws (see Director::markVisibleChange),
    /// unless the node is not on screen at all (hidden, or not in the running scene).
    void markVisibleChange() const;
    /// Running, and it and every parent visible: a change to it may show.
    bool isShownInScene() const;
    /// Called when the node is placed into / taken out of a scene's physics world.
    void attachPhysicsBody();
    void detachPhysicsBody();

private:
    void insertChild(Node* child, int z);
    void markGeometryChanged();
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_childrenSorted = true;
    uint64_t m_orderOfArrival = 0;
    std::string m_name;
    int m_tag = kInvalidTag;
    void* m_userData = nullptr;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    bool m_ignoreAnchor = false;
    float m_rotationX = 0, m_rotationY = 0;
    float m_skewX = 0, m_skewY = 0;
    float m_scaleX = 1, m_scaleY = 1;
    int m_localZOrder = 0;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;

    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    bool m_opacityGroup = false;
    Color3B m_color;
    bool m_cascadeColor = false;

    bool m_running = false;
    RefPtr<PhysicsBody> m_physicsBody;
};

}  // namespace engine
