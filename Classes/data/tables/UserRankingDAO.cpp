/*
 * Describes user_ranking: a key and five integers, among them progress and score.
 */
#include "data/tables/UserRankingDAO.h"

void UserRankingDAO::initParam() {
    setColumns("user_ranking", "id, rank, progress, hasAwarded, score, loopCount",
               {ColumnType::kPK0, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
