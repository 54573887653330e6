// The "user_girl" table.
#pragma once

#include "data/tables/TableDAO.h"

class UserGirlDAO : public TableDAO<UserGirlDAO> {
public:
    void initParam() override;
};
