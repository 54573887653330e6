/*
 * Holds the one ordered list of table singletons, from which both the database tables and the kind
 * instances of sqliteDAO are set up. A table's position in that list is its kind number, so
 * creation and registration follow the same order. registerKinds() copies each class's built-in
 * description into the sqliteDAO instance of that kind.
 */
#include "data/tables/TableCatalogue.h"

#include "data/tables/AreaDAO.h"
#include "data/tables/AreaUnlockDAO.h"
#include "data/tables/BannerDAO.h"
#include "data/tables/BannerImageDAO.h"
#include "data/tables/CharacterDAO.h"
#include "data/tables/GachaDAO.h"
#include "data/tables/GirlDAO.h"
#include "data/tables/JammerDAO.h"
#include "data/tables/JammerSerifDAO.h"
#include "data/tables/LocalPushDAO.h"
#include "data/tables/ParameterDAO.h"
#include "data/tables/RankingDAO.h"
#include "data/tables/RankingLoopRewardDAO.h"
#include "data/tables/RankingPresentDAO.h"
#include "data/tables/SerifDAO.h"
#include "data/tables/StageDAO.h"
#include "data/tables/StageEventDAO.h"
#include "data/tables/TiledDAO.h"
#include "data/tables/TiledEventDAO.h"
#include "data/tables/UserCharacterDAO.h"
#include "data/tables/UserConfigDAO.h"
#include "data/tables/UserDataDAO.h"
#include "data/tables/UserGirlDAO.h"
#include "data/tables/UserRankingDAO.h"
#include "data/tables/UserStageDAO.h"
#include "data/tables/UserStageEventDAO.h"
#include "data/tables/VersionMasterDAO.h"
#include "data/tables/WordDAO.h"

// The order must match sqliteDAO::kTable, because registerKinds() casts the position to that enum:
// CharacterDAO is kind 0, StageDAO kind 1 and VersionMasterDAO kind 27. A class inserted in the
// middle shifts the kinds after it. Each getInstance() has run initParam() by the time it returns,
// so names and columns are already filled in.
std::vector<TableBase*> TableCatalogue::all() {
    return {CharacterDAO::getInstance(),      StageDAO::getInstance(),          StageEventDAO::getInstance(),
            AreaDAO::getInstance(),           AreaUnlockDAO::getInstance(),     GachaDAO::getInstance(),
            RankingDAO::getInstance(),        RankingPresentDAO::getInstance(), RankingLoopRewardDAO::getInstance(),
            GirlDAO::getInstance(),           JammerDAO::getInstance(),         JammerSerifDAO::getInstance(),
            SerifDAO::getInstance(),          ParameterDAO::getInstance(),      WordDAO::getInstance(),
            LocalPushDAO::getInstance(),      BannerImageDAO::getInstance(),    BannerDAO::getInstance(),
            TiledDAO::getInstance(),          TiledEventDAO::getInstance(),     UserCharacterDAO::getInstance(),
            UserGirlDAO::getInstance(),       UserStageDAO::getInstance(),      UserStageEventDAO::getInstance(),
            UserDataDAO::getInstance(),       UserRankingDAO::getInstance(),    UserConfigDAO::getInstance(),
            VersionMasterDAO::getInstance()};
}

void TableCatalogue::createAllTables() {
    for (TableBase* table : all()) table->createTable();
}

void TableCatalogue::registerKinds() {
    std::vector<TableBase*> tables = all();
    // One path, read from TiledDAO, serves every kind.
    std::string path = TiledDAO::getInstance()->getDBPath();
    for (size_t kind = 0; kind < tables.size(); ++kind) {
        sqliteDAO* instance = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(kind));
        instance->dbPath = path;
        instance->tableName = tables[kind]->tableName;
        // The built-in columns until an import brings the document's: lookups by id need the key.
        instance->columnNames = tables[kind]->columnNames;
        // Names and types are parallel lists, so both are replaced together; assigning instead of
        // appending keeps a repeated call from doubling the columns.
        instance->columnTypes = tables[kind]->columnTypes;
    }
}
