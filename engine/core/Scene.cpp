/*
 * Sets up window-sized scenes and layers, and keeps a scene's optional physics world in step with
 * its node tree, emptying the world of bodies before the children exit or are removed.
 */
#include "core/Scene.h"

#include "core/Director.h"
#include "physics/PhysicsWorld.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    // The bodies leave the world in one step, then the children go.
    if (m_physicsWorld) m_physicsWorld->removeAllBodies();
    // Runs in the destructor body, so m_physicsWorld still exists here; members are destroyed only
    // afterwards.
    removeAllChildrenWithCleanup(true);
}

void Scene::onExit() {
    if (m_physicsWorld) m_physicsWorld->removeAllBodies();
    Node::onExit();
}

Scene* Scene::create() { return createWithInit<Scene>(); }

Scene* Scene::createWithPhysics() {
    Scene* scene = new Scene();
    // createWithInit would call init() and leave the scene without a world, hence the separate
    // path.
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    m_physicsWorld = std::make_unique<PhysicsWorld>(this);
    return true;
}

void Scene::stepPhysics(float dt) {
    if (m_physicsWorld) m_physicsWorld->step(dt);
}

Layer* Layer::create() { return createWithInit<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
