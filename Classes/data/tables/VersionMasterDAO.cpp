/*
 * Describes version_master: a key and the integer versionNumber.
 */
#include "data/tables/VersionMasterDAO.h"

void VersionMasterDAO::initParam() {
    setColumns("version_master", "id, versionNumber",
               {ColumnType::kPK, ColumnType::kInt});
}
