// The "area" table.
#pragma once

#include "data/tables/TableDAO.h"

class AreaDAO : public TableDAO<AreaDAO> {
public:
    void initParam() override;
};
