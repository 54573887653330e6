/*
 * Describes "gacha": a key followed by two integer columns.
 */
#include "data/tables/GachaDAO.h"

void GachaDAO::initParam() {
    setColumns("gacha", "id, characterId, probability",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt});
}
