/*
 * Describes the ranking table with fifteen columns; names and types pair by position, so start,
 * end and both afterRanking fields are text, while targetId to charaId are integers.
 */
#include "data/tables/RankingDAO.h"

void RankingDAO::initParam() {
    setColumns("ranking", "id, lobiId, rankingName, start, end, afterRankingStart, afterRankingEnd, text1, text2, text3, targetId, stageTop, stageEnd, charaId, rewardPopText",
               {ColumnType::kPK0, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kText, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kText});
}
