// The "banner_image" table.
#pragma once

#include "data/tables/TableDAO.h"

// Passes itself to TableDAO and adds only the column setup.
class BannerImageDAO : public TableDAO<BannerImageDAO> {
public:
    void initParam() override;
};
