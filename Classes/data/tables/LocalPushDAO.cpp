/*
 * Describes local_push: a key, an integer seconds and a text.
 */
#include "data/tables/LocalPushDAO.h"

void LocalPushDAO::initParam() {
    setColumns("local_push", "id, seconds, text",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kText});
}
