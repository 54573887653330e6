// The "user_stage_event" table.
#pragma once

#include "data/tables/TableDAO.h"

// Shares its column layout with UserStageDAO but has its own singleton.
class UserStageEventDAO : public TableDAO<UserStageEventDAO> {
public:
    void initParam() override;
};
