/*
 * Describes "area_unlock": an integer key and two integer columns.
 */
#include "data/tables/AreaUnlockDAO.h"

void AreaUnlockDAO::initParam() {
    setColumns("area_unlock", "id, clearCount, reward",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt});
}
