// The "local_push" table.
#pragma once

#include "data/tables/TableDAO.h"

// Columns are appended by initParam(), which getInstance() runs just once.
class LocalPushDAO : public TableDAO<LocalPushDAO> {
public:
    void initParam() override;
};
