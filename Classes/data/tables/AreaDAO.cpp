/*
 * Describes the "area" table: six names and six types, paired by position.
 */
#include "data/tables/AreaDAO.h"

void AreaDAO::initParam() {
    setColumns("area", "id, bgKey, areaColorId, red, green, blue",
               {ColumnType::kPK, ColumnType::kText, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
