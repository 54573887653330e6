// The "word" table.
#pragma once

#include "data/tables/TableDAO.h"

class WordDAO : public TableDAO<WordDAO> {
public:
    void initParam() override;
};
