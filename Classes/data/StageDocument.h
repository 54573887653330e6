// A stage map read for building: the walls, markers and objects of its two layers as the scene's
// factories take them, in game coordinates. Maps come from downloads and from stage authors, so
// every number that would reach a body, an action or a count is checked here first: an object
// whose numbers no sane stage has is refused with one log line (its Tiled number stays used), and
// a map that cannot be won honestly (no girl, no player, more objects than a stage has) says why.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/plist/Value.h"

namespace engine {
class TMXMapInfo;
class TMXObjectGroup;
}  // namespace engine

class StageDocument {
public:
    /// Positions, sizes and points beyond this many units are no stage's.
    static constexpr double kMaxCoordinate = 1e6;
    /// Motion times, switch limits and gear turns beyond an hour are no stage's.
    static constexpr double kMaxSeconds = 3600;
    static constexpr size_t kMaxPoints = 256;
    static constexpr int kMinArrows = 1;
    static constexpr int kMaxArrows = 1000;

    /// Reads the map text; `stage` names the stage in log lines. `quiet` leaves the refusals
    /// unlogged (for a look before the stage is built, which logs them then).
    static StageDocument read(const std::string& tmx, int stage, bool quiet = false);

    /// The text was a map.
    bool isReadable() const { return m_readable; }
    /// Why the stage cannot be played ("it has no girl", …), or empty when it can. A stage with no
    /// girl left would count as cleared on its first frame and pay for nothing.
    std::string getPlayProblem() const;
    bool isPlayable() const { return getPlayProblem().empty(); }
    /// Polygons of "aPolygonLayer" ("x", "y" whole numbers, y up, the stage offset not added).
    const std::vector<engine::ValueMap>& getPolygons() const { return m_polygons; }
    /// Objects of "aObjectLayer" with their "tiledId" ("x", "y" y up, the stage offset not added).
    const std::vector<engine::ValueMap>& getObjects() const { return m_objects; }
    int getRefusedCount() const { return m_refused; }

    static bool isSaneCoordinate(double value);
    static bool isSaneSeconds(double value);
    /// One of the ten kinds the scene builds ("Player", "Girl", "Obstacle", …).
    static bool isKnownType(const std::string& type);

private:
    /// Why the object (placed at `at`) cannot be built, or empty when it can.
    static std::string problemOf(const engine::ValueMap& object, engine::Vec2 at);
    static std::string problemOfProperties(const engine::ValueMap& object);
    static std::string problemOfPoints(const engine::ValueMap& object);
    void refuse(int stage, const char* layer, int number, const std::string& problem);
    void readPolygons(const engine::TMXMapInfo& map, const engine::TMXObjectGroup& group, int stage);
    void readObjects(const engine::TMXMapInfo& map, const engine::TMXObjectGroup& group, int stage);
    /// One line per unknown kind, naming it and the objects of it.
    void logUnknownTypes(int stage) const;

    bool m_quiet = false;
    bool m_readable = false;
    int m_girls = 0;
    int m_players = 0;
    int m_refused = 0;
    size_t m_declaredPolygons = 0;
    size_t m_declaredObjects = 0;
    // Unknown type → the Tiled numbers of its objects.
    std::map<std::string, std::vector<int>> m_unknownTypes;
    std::vector<engine::ValueMap> m_polygons;
    std::vector<engine::ValueMap> m_objects;
};
