/*
 * Describes user_stage by its key alone; the row is the record.
 */
#include "data/tables/UserStageDAO.h"

void UserStageDAO::initParam() {
    setColumns("user_stage", "id",
               {ColumnType::kPK});
}
