// The "user_data" table.
#pragma once

#include "data/tables/TableDAO.h"

class UserDataDAO : public TableDAO<UserDataDAO> {
public:
    void initParam() override;
};
