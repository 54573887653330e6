// The "tiled_event" table.
#pragma once

#include "data/tables/TableDAO.h"

// Shares its column layout with TiledDAO but has its own singleton.
class TiledEventDAO : public TableDAO<TiledEventDAO> {
public:
    void initParam() override;
};
