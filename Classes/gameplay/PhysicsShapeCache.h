// The physics body definitions of every stage object, read once from "res/physics/pelto.plist",
// kept by body name, and turned into a fresh physics body on request.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class PhysicsBody;
class Sprite;
class Value;
}  // namespace engine

class PhysicsShapeCache {
public:
    struct Polygon {
        std::vector<engine::Vec2> vertices;
        int numVertices = 0;
    };

    struct FixtureData {
        enum FixtureType { Polygon = 0, Circle = 1 };
        FixtureType fixtureType = Polygon;
        float density = 0;
        float restitution = 0;
        float friction = 0;
        int tag = 0;
        int group = 0;
        int categoryMask = 0;
        int collisionMask = 0;
        int contactTestMask = 0;
        engine::Vec2 center;
        float radius = 0;
        std::vector<std::shared_ptr<PhysicsShapeCache::Polygon>> polygons;
    };

    struct BodyDef {
        engine::Vec2 anchorPoint;
        std::vector<std::shared_ptr<FixtureData>> fixtures;
        bool isDynamic = false;
        bool affectedByGravity = false;
        bool allowsRotation = false;
        float linearDamping = 0;
        float angularDamping = 0;
        float velocityLimit = 0;
        float angularVelocityLimit = 0;
    };

    static PhysicsShapeCache* getInstance();

    /// Loads at the renderer's content scale factor (1: our art is drawn in design units).
    bool addShapesWithFile(const std::string& file);
    /// Every body of the file replaces the definition of its name. False for an unreadable file,
    /// a format other than 1, or a body that cannot be read (that body is skipped; bodies read
    /// before it stay, and a definition it would have replaced is kept).
    bool addShapesWithFile(const std::string& file, float scaleFactor);
    /// A new body for the name, or null (and one log line) when there is no such definition.
    engine::PhysicsBody* createBodyWithName(const std::string& name);
    /// The definition of name, else of name cut before its last "." ("Star.png" → "Star"), else null.
    BodyDef* getBodyDef(const std::string& name);
    /// Creates the body, attaches it and sets the sprite's anchor point; false when none was made.
    bool setBodyOnSprite(const std::string& name, engine::Sprite* sprite);
    bool removeShapesWithFile(const std::string& file);
    void removeAllShapes();

private:
    PhysicsShapeCache() = default;
    std::shared_ptr<BodyDef> readBody(const std::string& name, const engine::Value& body, float scale) const;
    std::shared_ptr<FixtureData> readFixture(const engine::Value& fixture, float scale) const;

    std::map<std::string, std::shared_ptr<BodyDef>> m_bodyDefs;
};
