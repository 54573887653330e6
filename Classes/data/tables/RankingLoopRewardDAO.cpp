/*
 * Describes ranking_loop_reward: heart_or_chara is text, and the loop bounds, quantity and both
 * ids are integers.
 */
#include "data/tables/RankingLoopRewardDAO.h"

void RankingLoopRewardDAO::initParam() {
    setColumns("ranking_loop_reward", "id, ranking_id, loop_start, loop_end, heart_or_chara, quantity, charaId",
               {ColumnType::kPK0, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kText, ColumnType::kInt, ColumnType::kInt});
}
