// The "user_ranking" table.
#pragma once

#include "data/tables/TableDAO.h"

// SessionPlayer reads progress and score back from row 1.
class UserRankingDAO : public TableDAO<UserRankingDAO> {
public:
    void initParam() override;
};
