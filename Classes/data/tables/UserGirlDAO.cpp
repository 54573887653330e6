/*
 * Describes user_girl by its key alone, without further columns.
 */
#include "data/tables/UserGirlDAO.h"

void UserGirlDAO::initParam() {
    setColumns("user_girl", "id",
               {ColumnType::kPK});
}
