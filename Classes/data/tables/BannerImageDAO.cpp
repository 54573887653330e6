/*
 * Describes "banner_image": a key and one text column.
 */
#include "data/tables/BannerImageDAO.h"

void BannerImageDAO::initParam() {
    setColumns("banner_image", "id, image",
               {ColumnType::kPK, ColumnType::kText});
}
