/*
 * Describes serif: an integer key and the text imageName.
 */
#include "data/tables/SerifDAO.h"

void SerifDAO::initParam() {
    setColumns("serif", "id, imageName",
               {ColumnType::kPK, ColumnType::kText});
}
