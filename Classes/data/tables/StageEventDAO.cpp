/*
 * Describes stage_event: a key and the integer areaId alone.
 */
#include "data/tables/StageEventDAO.h"

void StageEventDAO::initParam() {
    setColumns("stage_event", "id, areaId",
               {ColumnType::kPK, ColumnType::kInt});
}
