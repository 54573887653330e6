/*
 * Describes word: like parameter, but its value is text.
 */
#include "data/tables/WordDAO.h"

void WordDAO::initParam() {
    setColumns("word", "id, key, value",
               {ColumnType::kPK, ColumnType::kText, ColumnType::kText});
}
