// The "ranking_loop_reward" table.
#pragma once

#include "data/tables/TableDAO.h"

// Passing itself to TableDAO gives this class its own singleton.
class RankingLoopRewardDAO : public TableDAO<RankingLoopRewardDAO> {
public:
    void initParam() override;
};
