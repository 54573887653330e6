/*
 * Describes parameter: text keys with REAL values, so fractions are kept.
 */
#include "data/tables/ParameterDAO.h"

void ParameterDAO::initParam() {
    setColumns("parameter", "id, key, value",
               {ColumnType::kPK0, ColumnType::kText, ColumnType::kReal});
}
