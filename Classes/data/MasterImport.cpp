/*
 * Stores a downloaded version or master document in the database and reports whether it was
 * imported, refused or could not be stored. Both kinds pass through store(), which parses,
 * registers and then classifies a failure. A version document is also checked between parsing and
 * registering, and its number is read back from the table afterwards. A master document is
 * unscrambled first. The caller's version is written only when the number parses.
 */
#include "data/MasterImport.h"

#include <cerrno>
#include <cstdlib>

#include "data/DataCenter.h"
#include "data/DatabaseStatus.h"
#include "data/GameSettings.h"
#include "data/ParseCenter.h"
#include "data/RowReader.h"
#include "data/SqliteConnection.h"
#include "data/sqliteDAO.h"
#include "engine/core/Log.h"

// Leaves `version` untouched when it returns false. "3.000" gives 3, "3.5" fails on the 5, "-1"
// fails on the sign and ".0" fails because nothing stands before the point.
bool MasterImport::parseVersion(const std::string& text, int64_t& version) {
    // Digits, and a fraction only of zeros: the document's numbers arrive as "3" or "3.000000".
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    if (whole.empty() || whole.find_first_not_of("0123456789") != std::string::npos) return false;
    if (point != std::string::npos && text.find_first_not_of('0', point + 1) != std::string::npos) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number. 9223372036854775808, one past the largest value, is refused here.
    errno = 0;
    long long value = std::strtoll(whole.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    version = value;
    return true;
}

// The INTEGER column would turn 1.5 into 1 and keep -1: the version is checked before storing.
bool MasterImport::carriesWholeVersion(const ParseCenter& parser) {
    // Column names and records are separate entries of the parsed document, matched by position.
    // If either is missing or empty, or no column is called versionNumber, `found` stays empty and
    // parseVersion refuses it.
    auto names = parser.parsed.find("version_masterStructure");
    auto records = parser.parsed.find("version_masterDetail");
    std::string found;
    if (names != parser.parsed.end() && !names->second.empty() && records != parser.parsed.end() &&
        !records->second.empty()) {
        const auto& columns = names->second.front();
        const auto& record = records->second.front();
        for (size_t i = 0; i < columns.size() && i < record.size(); ++i)
            if (columns[i] == "versionNumber") found = record[i];
    }
    int64_t version = 0;
    if (parseVersion(found, version)) return true;
    engine::log("version document: version \"%s\" is not a whole number from 0 up; nothing stored", found.c_str());
    return false;
}

MasterImport::Outcome MasterImport::importVersion(const std::string& body, int64_t& version) {
    // Any failure to store is passed on as it is, before the table is read.
    Outcome stored = store(body, ParseCenter::kVersion);
    if (stored != Outcome::kImported) return stored;
    return readStoredVersion(version);
}

MasterImport::Outcome MasterImport::readStoredVersion(int64_t& version) {
    auto rows = sqliteDAO::getInstance(sqliteDAO::kVersionMaster)->getAllData();
    if (rows.empty()) {
        engine::log("version master has no row; keeping the stored master data");
        return Outcome::kRefused;
    }
    // Only the first row counts. Its text goes through the same parser as the document, so both
    // accept the same forms.
    std::string text = RowReader::text(rows.front(), "versionNumber");
    if (!parseVersion(text, version)) {
        engine::log("version master: version \"%s\" is not a whole number; keeping the stored master data",
                    text.c_str());
        return Outcome::kRefused;
    }
    return Outcome::kImported;
}

MasterImport::Outcome MasterImport::importMaster(const std::string& body) {
    // The body is const, so a copy is changed in place. XOR with one byte undoes itself and keeps
    // the length; only the low byte of scrambleKey takes part.
    std::string document = body;
    const char key = static_cast<char>(GameSettings::getInstance().scrambleKey);
    for (char& c : document) c = static_cast<char>(c ^ key);
    return store(document, ParseCenter::kMaster);
}

MasterImport::Outcome MasterImport::store(const std::string& document, int kind) {
    // The fault count must be taken before the work starts, since only its change tells the two
    // failures apart. Going from 4 to 5 means the storage failed, so kUnstorable; staying at 4
    // means the document was refused.
    uint64_t faultsBefore = SqliteConnection::storageFaults();
    if (parseAndRegister(document, kind)) return Outcome::kImported;
    return SqliteConnection::storageFaults() != faultsBefore ? Outcome::kUnstorable : Outcome::kRefused;
}

bool MasterImport::parseAndRegister(const std::string& document, int kind) {
    // A file found unusable is never written into, not even the version row.
    if (!DatabaseStatus::isUsable()) {
        engine::log("%s: not stored: the database cannot be used",
                    kind == ParseCenter::kMaster ? "master document" : "version document");
        return false;
    }
    ParseCenter parser(kind);
    if (!parser.dataParse(document)) return false;
    // This check has to stand before dataRegisterAll, which does the writing; after it, a bad
    // version would already be in the table.
    if (kind == ParseCenter::kVersion && !carriesWholeVersion(parser)) return false;
    // A result of 0 counts as success, and any other value as failure.
    return DataCenter<sqliteDAO*>::dataRegisterAll(parser.registry, parser.parsed) == 0;
}
