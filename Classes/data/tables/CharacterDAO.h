// The "character" table.
#pragma once

#include "data/tables/TableDAO.h"

class CharacterDAO : public TableDAO<CharacterDAO> {
public:
    void initParam() override;
};
