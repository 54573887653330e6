// A running physics scene on the headless harness, and helpers to place bodies in it.
#pragma once

#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/Harness.h"

namespace physicstest {

struct PhysicsScene {
    testsupport::Harness harness;
    engine::Scene* scene = nullptr;
    engine::PhysicsWorld* world = nullptr;

    explicit PhysicsScene(engine::Vec2 gravity = {0, -250}) {
        scene = engine::Scene::createWithPhysics();
        harness.runScene(scene);
        world = scene->getPhysicsWorld();
        world->setGravity(gravity);
    }

    /// A node at `position` carrying `body`, added to the scene.
    engine::Node* place(engine::PhysicsBody* body, engine::Vec2 position, engine::Node* parent = nullptr) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent ? parent : scene)->addChild(node);
        return node;
    }

    /// A fixed box (a wall) of the given size centred at `centre`.
    engine::Node* wall(engine::Vec2 centre, engine::Size size, float restitution = 1.0f) {
        engine::PhysicsBody* body = engine::PhysicsBody::createBox(size, {0.1f, restitution, 0.0f});
        body->setDynamic(false);
        return place(body, centre);
    }

    /// Every shape a ray from a to b crosses, nearest first.
    std::vector<engine::PhysicsRayCastInfo> ray(engine::Vec2 a, engine::Vec2 b) {
        std::vector<engine::PhysicsRayCastInfo> hits;
        world->rayCast([&](engine::PhysicsWorld&, const engine::PhysicsRayCastInfo& info, void*) {
            hits.push_back(info);
            return true;
        }, a, b, nullptr);
        return hits;
    }
};

/// Records each reported contact as the pair of body tags (lower first).
struct ContactLog {
    std::vector<std::pair<int, int>> pairs;
    engine::PhysicsContactListener* listener = engine::PhysicsContactListener::create();
    std::function<bool(engine::PhysicsContact&)> extra;

    explicit ContactLog(engine::PhysicsWorld* world, int priority = 10) {
        listener->onContactBegin = [this](engine::PhysicsContact& c) {
            int a = c.getShapeA()->getBody()->getTag(), b = c.getShapeB()->getBody()->getTag();
            pairs.emplace_back(std::min(a, b), std::max(a, b));
            return extra ? extra(c) : true;
        };
        world->addContactListener(listener, priority);
    }
};

}  // namespace physicstest
