/*
 * Describes "banner": a key, a text and an integer.
 */
#include "data/tables/BannerDAO.h"

void BannerDAO::initParam() {
    setColumns("banner", "id, url, probability",
               {ColumnType::kPK, ColumnType::kText, ColumnType::kInt});
}
