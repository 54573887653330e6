// The "stage" table.
#pragma once

#include "data/tables/TableDAO.h"

class StageDAO : public TableDAO<StageDAO> {
public:
    void initParam() override;
};
