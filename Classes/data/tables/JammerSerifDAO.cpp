/*
 * Describes jammer_serif: a key and two integer ids, paired by position.
 */
#include "data/tables/JammerSerifDAO.h"

void JammerSerifDAO::initParam() {
    setColumns("jammer_serif", "id, gimmickId, serifId",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt});
}
