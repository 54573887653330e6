// Feeds arbitrary text to the ranking-list reader (the host's answer to a rank request) and to the
// desktop ranking store that writes that document: nothing may end the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "state/RankingManager.h"
#include "FuzzDatabase.h"
#include "LocalRankingStore.h"

namespace {
const std::string& storePath() {
    static const std::string path = fuzzsupport::temporaryFolder("pelto-fuzz-ranking") + "ranking.json";
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    std::string text(reinterpret_cast<const char*>(data), size);
    volatile long sink = 0;
    for (const char* id : {"ev1", ""}) {
        RankingManager::parseRankingList(text, id, [&](int rank, const std::string& name, int score) {
            sink = sink + rank + score + static_cast<long>(name.size());
        });
    }
    // The same text as a stored ranking file: reading and updating it never throws either.
    { std::ofstream(storePath(), std::ios::binary) << text; }
    host::LocalRankingStore store(storePath());
    sink = sink + static_cast<long>(store.listDocument().size());
    store.submit("ev1", 42);
    (void)sink;
    return 0;
}
