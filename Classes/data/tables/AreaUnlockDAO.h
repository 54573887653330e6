// The "area_unlock" table.
#pragma once

#include "data/tables/TableDAO.h"

// Supplies only the column setup; the rest comes from TableDAO.
class AreaUnlockDAO : public TableDAO<AreaUnlockDAO> {
public:
    void initParam() override;
};
