// The "gacha" table.
#pragma once

#include "data/tables/TableDAO.h"

class GachaDAO : public TableDAO<GachaDAO> {
public:
    void initParam() override;
};
