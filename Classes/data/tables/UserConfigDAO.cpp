/*
 * Describes user_config: a key and three switches stored as integers.
 */
#include "data/tables/UserConfigDAO.h"

void UserConfigDAO::initParam() {
    setColumns("user_config", "id, isBGMOn, isSEOn, isNotiOn",
               {ColumnType::kPK0, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
