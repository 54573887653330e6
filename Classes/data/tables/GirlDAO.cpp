/*
 * Describes "girl": a key, two integers, then one text.
 */
#include "data/tables/GirlDAO.h"

void GirlDAO::initParam() {
    setColumns("girl", "id, heart, csbId, girlName",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt, ColumnType::kText});
}
