/*
 * Describes "character": after the key come four text columns, then three integers, in name order.
 */
#include "data/tables/CharacterDAO.h"

void CharacterDAO::initParam() {
    setColumns("character", "id, name, feel, description, csbName, materialId, materialCount, unlockNum",
               {ColumnType::kPK, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
