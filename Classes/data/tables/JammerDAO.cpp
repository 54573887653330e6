/*
 * Describes the jammer table; isCommon is paired with kSkip, so seven of eight names become
 * columns.
 */
#include "data/tables/JammerDAO.h"

void JammerDAO::initParam() {
    setColumns("jammer", "id, key, csbName, imageName, plistName, width, height, isCommon",
               {ColumnType::kPK, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kInt, ColumnType::kInt, ColumnType::kSkip});
}
