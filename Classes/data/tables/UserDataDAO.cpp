/*
 * Describes user_data as a key and eleven integers, so the is... flags and both recover times are
 * whole numbers that default to 0.
 */
#include "data/tables/UserDataDAO.h"

void UserDataDAO::initParam() {
    setColumns("user_data", "id, heart, myCharaId, tutorialProgress, titleAdCount, menuAdCount, nextAdCount, isDailyShare, dailyShareRecoverTime, isMovieEnable, movieRecoverTime, versionNumber",
               {ColumnType::kPK, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt, ColumnType::kInt});
}
