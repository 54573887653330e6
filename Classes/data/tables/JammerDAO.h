// The "jammer" table (its "isCommon" piece is not a column of the built-in table).
#pragma once

#include "data/tables/TableDAO.h"

class JammerDAO : public TableDAO<JammerDAO> {
public:
    void initParam() override;
};
