/*
 * Describes tiled_event with the same two columns as tiled.
 */
#include "data/tables/TiledEventDAO.h"

void TiledEventDAO::initParam() {
    setColumns("tiled_event", "id, tmx",
               {ColumnType::kPK, ColumnType::kText});
}
