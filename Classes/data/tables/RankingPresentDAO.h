// The "ranking_present" table.
#pragma once

#include "data/tables/TableDAO.h"

// Passing itself to TableDAO keeps this singleton apart from other tables'.
class RankingPresentDAO : public TableDAO<RankingPresentDAO> {
public:
    void initParam() override;
};
