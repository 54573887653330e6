// The "parameter" table.
#pragma once

#include "data/tables/TableDAO.h"

class ParameterDAO : public TableDAO<ParameterDAO> {
public:
    void initParam() override;
};
