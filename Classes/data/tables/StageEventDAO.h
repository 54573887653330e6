// The "stage_event" table.
#pragma once

#include "data/tables/TableDAO.h"

// The first getInstance() creates the object and runs initParam() on it.
class StageEventDAO : public TableDAO<StageEventDAO> {
public:
    void initParam() override;
};
