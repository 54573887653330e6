/*
 * Describes user_stage_event by its key alone, as user_stage is.
 */
#include "data/tables/UserStageEventDAO.h"

void UserStageEventDAO::initParam() {
    setColumns("user_stage_event", "id",
               {ColumnType::kPK});
}
