/*
 * Describes user_character: a key with integer isNew and count.
 */
#include "data/tables/UserCharacterDAO.h"

void UserCharacterDAO::initParam() {
    setColumns("user_character", "id, isNew, count",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt});
}
