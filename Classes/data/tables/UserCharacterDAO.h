// The "user_character" table.
#pragma once

#include "data/tables/TableDAO.h"

// SessionPlayer sums this table's count column to verify a draw.
class UserCharacterDAO : public TableDAO<UserCharacterDAO> {
public:
    void initParam() override;
};
