/*
 * Reads body files into definitions kept by name, and builds a new engine body from a definition
 * on each request. Loading goes down from file to body to fixture; a level that cannot be read
 * returns null, which stops the load at the top. KeyReader gathers faults along the way, so a
 * record is read through and judged once at its end. m_bodyDefs is the state that loading,
 * building and removal share, so a file must be added before its names can be found. Scaling is
 * done while loading, and building uses the stored numbers as they are.
 */
#include "gameplay/PhysicsShapeCache.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShapeCircle.h"
#include "engine/physics/PhysicsShapePolygon.h"
#include "engine/plist/NumberText.h"
#include "engine/plist/PlistReader.h"
#include "engine/plist/Value.h"
#include "engine/render/Sprite.h"

using engine::Value;
using engine::Vec2;

namespace {
// Our art is drawn in design units, so device pixels and layout points are the same.
constexpr float kContentScaleFactor = 1.0f;

// A point string "{x,y}" (spaces allowed); false for anything else.
bool parsePoint(const Value& value, Vec2& out) {
    if (!value.isString()) return false;
    const std::string whole = value.asString();
    std::string_view text = engine::NumberText::trim(whole);
    // Five characters is the shortest point there can be, as in "{1,2}".
    if (text.size() < 5 || text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, text.size() - 2);
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    auto x = engine::NumberText::parseReal(text.substr(0, comma));
    auto y = engine::NumberText::parseReal(text.substr(comma + 1));
    // out is written only once both numbers are good, so a failed parse leaves the caller's value
    // alone.
    if (!x || !y) return false;
    out = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
}

// Reads required keys of one dictionary, remembering the first one that is missing or malformed.
class KeyReader {
public:
    // Keeps a reference, so the dictionary must outlive the reader.
    explicit KeyReader(const Value& dict) : m_dict(dict) {}
    float real(const char* key) {
        // A bad value does not stop the reading: the key is noted and a value is still returned,
        // which the caller must not use until ok() has been checked. The other getters work the
        // same way.
        const Value& v = m_dict[key];
        if (!v.isNumber()) fail(key);
        return v.asFloat();
    }
    // Masks are 32-bit patterns: 4294967295 and -1 both mean every bit.
    int integer(const char* key) {
        const Value& v = m_dict[key];
        // A real number is refused here, even a whole one such as 1.0.
        if (v.getType() != Value::Type::Integer) fail(key);
        return static_cast<int>(static_cast<uint32_t>(v.asInt64()));
    }
    bool flag(const char* key) {
        const Value& v = m_dict[key];
        if (v.getType() != Value::Type::Bool) fail(key);
        return v.asBool();
    }
    Vec2 point(const char* key) { return point(m_dict[key], key); }
    // Takes a value already in hand, for points inside an array; key is then only the name to
    // report.
    Vec2 point(const Value& v, const char* key) {
        Vec2 p;
        if (!parsePoint(v, p)) fail(key);
        return p;
    }
    const Value& array(const char* key) {
        const Value& v = m_dict[key];
        if (!v.isVector()) fail(key);
        return v;
    }
    void fail(const char* key) {
        // Later faults are dropped, so the log names the first one met.
        if (m_bad.empty()) m_bad = key;
    }
    bool ok() const { return m_bad.empty(); }
    const std::string& badKey() const { return m_bad; }

private:
    const Value& m_dict;
    std::string m_bad;
};

// The part of `name` before its last ".", or "" when it has none.
std::string withoutExtension(const std::string& name) {
    // Cuts at the last dot only: "a.b.png" gives "a.b", and ".png" gives "".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot);
}
}  // namespace

PhysicsShapeCache* PhysicsShapeCache::getInstance() {
    static PhysicsShapeCache instance;
    return &instance;
}

bool PhysicsShapeCache::addShapesWithFile(const std::string& file) { return addShapesWithFile(file, kContentScaleFactor); }

bool PhysicsShapeCache::addShapesWithFile(const std::string& file, float scaleFactor) {
    // Written as a negation so that NaN, which fails every comparison, is refused too; isfinite
    // then catches infinity. The factor is a divisor later on, so zero must not get through.
    if (!(scaleFactor > 0) || !std::isfinite(scaleFactor)) {
        engine::log("PhysicsShapeCache: bad scale factor %f for %s", static_cast<double>(scaleFactor), file.c_str());
        return false;
    }
    engine::ValueMap root = engine::PlistReader::readDictFile(file);
    // An empty dictionary counts as a failure, whether or not the file could be read.
    if (root.empty()) return false;
    const Value& format = root["metadata"]["format"];
    if (format.getType() != Value::Type::Integer || format.asInt() != 1) {
        engine::log("PhysicsShapeCache: %s is not a format 1 body file", file.c_str());
        return false;
    }
    if (!root["bodies"].isMap()) {
        engine::log("PhysicsShapeCache: %s has no \"bodies\"", file.c_str());
        return false;
    }
    for (const auto& [name, body] : root["bodies"].asMap()) {
        std::shared_ptr<BodyDef> def = readBody(name, body, scaleFactor);
        if (!def) return false;
        // Stored one by one, so when a later body fails, the ones before it stay in the cache
        // although the result is false. A name already present gets the new definition.
        m_bodyDefs[name] = def;
    }
    return true;
}

std::shared_ptr<PhysicsShapeCache::BodyDef> PhysicsShapeCache::readBody(const std::string& name, const Value& body,
                                                                         float scale) const {
    auto def = std::make_shared<BodyDef>();
    KeyReader keys(body);
    // Not divided by the scale, unlike the fixture's points and radius.
    def->anchorPoint = keys.point("anchorpoint");
    def->isDynamic = keys.flag("is_dynamic");
    def->affectedByGravity = keys.flag("affected_by_gravity");
    def->allowsRotation = keys.flag("allows_rotation");
    def->linearDamping = keys.real("linear_damping");
    def->angularDamping = keys.real("angular_damping");
    def->velocityLimit = keys.real("velocity_limit");
    def->angularVelocityLimit = keys.real("angular_velocity_limit");
    for (const Value& fixture : keys.array("fixtures").asVector()) {
        std::shared_ptr<FixtureData> data = readFixture(fixture, scale);
        // Returns at once, so a bad fixture is reported ahead of a bad key of the body itself.
        if (!data) {
            engine::log("PhysicsShapeCache: body \"%s\" has a fixture that cannot be read", name.c_str());
            return nullptr;
        }
        def->fixtures.push_back(data);
    }
    // The single check for everything read above; without it a half-valid definition would reach
    // the cache.
    if (!keys.ok()) {
        engine::log("PhysicsShapeCache: body \"%s\" lacks a valid \"%s\"", name.c_str(), keys.badKey().c_str());
        return nullptr;
    }
    return def;
}

std::shared_ptr<PhysicsShapeCache::FixtureData> PhysicsShapeCache::readFixture(const Value& fixture, float scale) const {
    auto data = std::make_shared<FixtureData>();
    KeyReader keys(fixture);
    data->density = keys.real("density");
    data->restitution = keys.real("restitution");
    data->friction = keys.real("friction");
    data->tag = keys.integer("tag");
    data->group = keys.integer("group");
    data->categoryMask = keys.integer("category_mask");
    data->collisionMask = keys.integer("collision_mask");
    data->contactTestMask = keys.integer("contact_test_mask");
    std::string type = fixture["fixture_type"].asString();
    if (type == "POLYGON") {
        data->fixtureType = FixtureData::Polygon;
        for (const Value& polygon : keys.array("polygons").asVector()) {
            auto p = std::make_shared<Polygon>();
            // With a scale of 2 the vertex "{64,32}" is stored as (32, 16). A malformed vertex is
            // reported under "polygons".
            for (const Value& vertex : polygon.asVector()) p->vertices.push_back(keys.point(vertex, "polygons") / scale);
            p->numVertices = static_cast<int>(p->vertices.size());
            // Fewer than three points enclose no area. An empty "polygons" array does pass, and
            // such a fixture adds no shape to the body.
            if (p->numVertices < 3) keys.fail("polygons");
            data->polygons.push_back(p);
        }
    } else if (type == "CIRCLE") {
        data->fixtureType = FixtureData::Circle;
        // The circle has a dictionary of its own and so its own reader. Its faults must be handed
        // to the outer one below, or the final check would miss them.
        KeyReader circle(fixture["circle"]);
        data->radius = circle.real("radius") / scale;
        data->center = circle.point("position") / scale;
        if (!circle.ok()) keys.fail("circle");
    } else {
        engine::log("PhysicsShapeCache: unknown fixture type \"%s\"", type.c_str());
        return nullptr;
    }
    if (!keys.ok()) {
        engine::log("PhysicsShapeCache: a fixture lacks a valid \"%s\"", keys.badKey().c_str());
        return nullptr;
    }
    return data;
}

// Each call makes a separate body, so callers may change theirs, as by setting a limit or a tag,
// without touching the definition. An unknown name is logged and gives null.
engine::PhysicsBody* PhysicsShapeCache::createBodyWithName(const std::string& name) {
    BodyDef* def = getBodyDef(name);
    if (!def) {
        engine::log("PhysicsShapeCache: no body named \"%s\"", name.c_str());
        return nullptr;
    }
    engine::PhysicsBody* body = engine::PhysicsBody::create();
    body->setGravityEnable(def->affectedByGravity);
    body->setDynamic(def->isDynamic);
    body->setRotationEnable(def->allowsRotation);
    body->setLinearDamping(def->linearDamping);
    body->setAngularDamping(def->angularDamping);
    body->setVelocityLimit(def->velocityLimit);
    body->setAngularVelocityLimit(def->angularVelocityLimit);
    for (const auto& fixture : def->fixtures) {
        engine::PhysicsMaterial material(fixture->density, fixture->restitution, fixture->friction);
        // One fixture may become several shapes, one per polygon, and they share its material,
        // masks, group and tag.
        std::vector<engine::PhysicsShape*> shapes;
        if (fixture->fixtureType == FixtureData::Circle) {
            shapes.push_back(engine::PhysicsShapeCircle::create(fixture->radius, material, fixture->center));
        } else {
            for (const auto& polygon : fixture->polygons)
                shapes.push_back(engine::PhysicsShapePolygon::create(polygon->vertices.data(), polygon->numVertices,
                                                                     material, Vec2()));
        }
        for (engine::PhysicsShape* shape : shapes) {
            // A shape that could not be made is left out and the rest of the body is still built.
            if (!shape) continue;
            shape->setGroup(fixture->group);
            shape->setCategoryBitmask(fixture->categoryMask);
            shape->setCollisionBitmask(fixture->collisionMask);
            shape->setContactTestBitmask(fixture->contactTestMask);
            shape->setTag(fixture->tag);
            body->addShape(shape);
        }
    }
    return body;
}

// The exact name goes first, so a body whose own name has a dot is found before the shortened one:
// "Girl.png" falls back to "Girl" only if no "Girl.png" exists. The cache keeps ownership, and the
// pointer is good only until that entry is replaced or removed.
PhysicsShapeCache::BodyDef* PhysicsShapeCache::getBodyDef(const std::string& name) {
    auto it = m_bodyDefs.find(name);
    if (it != m_bodyDefs.end()) return it->second.get();
    std::string stem = withoutExtension(name);
    if (stem.empty()) return nullptr;
    it = m_bodyDefs.find(stem);
    return it == m_bodyDefs.end() ? nullptr : it->second.get();
}

bool PhysicsShapeCache::setBodyOnSprite(const std::string& name, engine::Sprite* sprite) {
    if (!sprite) return false;
    engine::PhysicsBody* body = createBodyWithName(name);
    if (!body) return false;
    sprite->setPhysicsBody(body);
    // This lookup cannot fail, because createBodyWithName has just found the same name.
    sprite->setAnchorPoint(getBodyDef(name)->anchorPoint);
    return true;
}

bool PhysicsShapeCache::removeShapesWithFile(const std::string& file) {
    // Reads the file again to learn the names, so it must still be readable at this point.
    engine::ValueMap root = engine::PlistReader::readDictFile(file);
    if (root.empty()) return false;
    // Goes by name alone: a definition that another file has since put under the same name is
    // removed as well. Names not in the cache are passed over, and the result is still true.
    for (const auto& entry : root["bodies"].asMap()) m_bodyDefs.erase(entry.first);
    return true;
}

// Drops the definitions of every file; until one is added again, createBodyWithName returns null
// for any name.
void PhysicsShapeCache::removeAllShapes() { m_bodyDefs.clear(); }
