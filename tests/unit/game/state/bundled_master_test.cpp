// A fresh install imports the bundled master data from its file URL; the stored database, read
// with the sqlcipher command-line tool, holds every master table with the shipped rows.
#include "StateFixture.h"

#include <cstdio>

#include <picojson.h>

#include "data/ParseCenter.h"

namespace statetest {
namespace {

// Returns only what the command prints; the exit status is dropped, and a failed popen gives the
// same empty string as a silent command.
std::string shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

class BundledMaster : public StateTest {};

TEST_F(BundledMaster, FreshInstallStoresEveryShippedRow) {
    if (shell("command -v sqlcipher").empty()) GTEST_SKIP() << "the sqlcipher tool is not installed";
    // Replaces the loopback URL set by configure(), so it must come before loadToTitle().
    GameSettings::getInstance().set("asset_url", "file://@RES@/res/assets/");
    engine::FileUtils::getInstance().setResourceRoot(std::string(PELTO_SOURCE_DIR) + "/");
    ASSERT_TRUE(loadToTitle());
    ASSERT_TRUE(m_log.contains("imported"));

    picojson::value doc;
    // XOR with the same key undoes itself, so scrambled() also decodes; picojson returns an empty
    // string on success.
    ASSERT_EQ(picojson::parse(doc, scrambled(bundled("prd", "game-master.json.encrypted"))), "");
    const auto& tables = doc.get<picojson::object>().at("gameMaster").get<picojson::object>();
    std::string script = "PRAGMA key = '" + std::string(datatest::kPassphrase) + "';\n";
    for (const auto& [name, dao] : ParseCenter(ParseCenter::kMaster).registry)
        script += "SELECT '" + name + "', count(*) FROM \"" + name + "\";\n";
    std::string scriptFile = datatest::dataFolder() + "count.sql";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // sqlcipher reads it.
    std::ofstream(scriptFile) << script;
    std::string out = shell("sqlcipher -batch -separator ' ' " + datatest::dataFolder() + "pelto.db < " + scriptFile + " 2>&1");
    for (const auto& [name, dao] : ParseCenter(ParseCenter::kMaster).registry) {
        // The first two entries hold the column names and types, not data: an array of 12 means 10
        // stored rows.
        size_t shipped = tables.at(name).get<picojson::array>().size() - 2;
        // The newline ends the count, so an expected 1 does not match a printed 10.
        EXPECT_NE(out.find(name + " " + std::to_string(shipped) + "\n"), std::string::npos) << name << "\n" << out;
    }
}

}  // namespace
}  // namespace statetest
