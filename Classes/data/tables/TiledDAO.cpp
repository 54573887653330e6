/*
 * Describes tiled: a key and its tmx as text.
 */
#include "data/tables/TiledDAO.h"

void TiledDAO::initParam() {
    setColumns("tiled", "id, tmx",
               {ColumnType::kPK, ColumnType::kText});
}
