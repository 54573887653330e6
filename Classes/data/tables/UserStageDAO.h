// The "user_stage" table.
#pragma once

#include "data/tables/TableDAO.h"

// SessionPlayer takes a row here as proof of a clear.
class UserStageDAO : public TableDAO<UserStageDAO> {
public:
    void initParam() override;
};
