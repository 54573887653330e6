/*
 * Describes ranking_present: heart_or_chara is text, and the rank bounds, quantity and ids are
 * integers.
 */
#include "data/tables/RankingPresentDAO.h"

void RankingPresentDAO::initParam() {
    setColumns("ranking_present", "id, ranking_id, rank_top, rank_bottom, heart_or_chara, quantity, charaId",
               {ColumnType::kPK0, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kText, ColumnType::kInt, ColumnType::kInt});
}
