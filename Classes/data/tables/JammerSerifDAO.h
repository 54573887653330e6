// The "jammer_serif" table.
#pragma once

#include "data/tables/TableDAO.h"

// The first getInstance() creates the one object and fills its columns.
class JammerSerifDAO : public TableDAO<JammerSerifDAO> {
public:
    void initParam() override;
};
