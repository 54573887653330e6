/*
 * Describes stage: a key and three integers that default to 0.
 */
#include "data/tables/StageDAO.h"

void StageDAO::initParam() {
    setColumns("stage", "id, heart, cleardHeart, areaId",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
