// The "tiled" table.
#pragma once

#include "data/tables/TableDAO.h"

class TiledDAO : public TableDAO<TiledDAO> {
public:
    void initParam() override;
};
