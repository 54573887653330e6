/*
 * Reads a counted plist table into lists of texts, one per numbered entry.
 */
#include "data/PlistRowReader.h"

#include <cstdlib>

#include "engine/plist/PlistReader.h"

std::vector<std::vector<std::string>> PlistRowReader::read(const std::string& path) {
    engine::Value root(engine::PlistReader::readDictFile(path));
    long count = std::strtol(root["dataNum"].asString().c_str(), nullptr, 10);
    const engine::Value& entries = root["dict"];
    std::vector<std::vector<std::string>> rows;
    // Entries count from 1, so "3" reads data1 to data3; a count that is no number gives 0 and no
    // rows.
    for (long i = 1; i <= count; ++i) {
        std::vector<std::string> values;
        for (const auto& value : entries["data" + std::to_string(i)].asVector()) values.push_back(value.asString());
        rows.push_back(std::move(values));
    }
    return rows;
}
