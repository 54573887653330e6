// The "serif" table.
#pragma once

#include "data/tables/TableDAO.h"

class SerifDAO : public TableDAO<SerifDAO> {
public:
    void initParam() override;
};
