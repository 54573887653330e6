// The "girl" table.
#pragma once

#include "data/tables/TableDAO.h"

class GirlDAO : public TableDAO<GirlDAO> {
public:
    void initParam() override;
};
