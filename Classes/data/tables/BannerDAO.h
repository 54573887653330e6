// The "banner" table.
#pragma once

#include "data/tables/TableDAO.h"

class BannerDAO : public TableDAO<BannerDAO> {
public:
    void initParam() override;
};
