// The "ranking" table.
#pragma once

#include "data/tables/TableDAO.h"

class RankingDAO : public TableDAO<RankingDAO> {
public:
    void initParam() override;
};
