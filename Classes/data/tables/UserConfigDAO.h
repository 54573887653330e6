// The "user_config" table.
#pragma once

#include "data/tables/TableDAO.h"

// The first getInstance() creates the object and fills its columns.
class UserConfigDAO : public TableDAO<UserConfigDAO> {
public:
    void initParam() override;
};
