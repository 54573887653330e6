// The "version_master" table.
#pragma once

#include "data/tables/TableDAO.h"

// Columns are appended by initParam(), which getInstance() runs just once.
class VersionMasterDAO : public TableDAO<VersionMasterDAO> {
public:
    void initParam() override;
};
