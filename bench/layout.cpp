// Cost of building a 200-node layout: parsing it the first time, and building it from the cache.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/layout/CSLoader.h"
#include "support/Harness.h"

using namespace engine;

namespace {
// 20 groups of 10 nodes with every common property set, plus a timeline over them.
std::string layoutWith200Nodes() {
    std::string nodes, tracks;
    for (int g = 0; g < 20; ++g) {
        std::string kids;
        // Nine children plus the group node itself make the ten nodes of a group, so 20 groups
        // give 200; the root comes on top of that.
        for (int i = 0; i < 9; ++i) {
            char buf[256];
            // snprintf cuts off whatever exceeds the buffer, which would leave broken JSON, so a
            // longer property list needs a larger buf. The leading %s puts a comma before every
            // entry but the first.
            std::snprintf(buf, sizeof buf,
                          R"(%s{"kind":"node","name":"n%d_%d","position":[%d,%d],"scale":[1.5,1],"rotation":%d,)"
                          R"("opacity":200,"color":"#FFCC88","visible":true,"z":%d})",
                          i ? "," : "", g, i, i * 10, g * 20, i * 5, i % 3);
            kids += buf;
        }
        char group[160];
        // The group's children array stays open here; the "]}" appended after the kids closes it.
        std::snprintf(group, sizeof group, R"(%s{"kind":"node","name":"g%d","anchor":[0.5,0.5],"children":[)", g ? "," : "", g);
        nodes += group + kids + "]}";
        char track[200];
        // Each track finds its group by name, so "g%d" must match the name written for the group
        // above.
        std::snprintf(track, sizeof track,
                      R"(%s{"node":"g%d","property":"position","keys":[{"frame":0,"value":[0,0],"ease":"expoOut"},{"frame":30,"value":[100,50]}]})",
                      g ? "," : "", g);
        tracks += track;
    }
    return R"({"root":{"kind":"node","name":"root","children":[)" + nodes +
           R"(]},"timeline":{"duration":60,"animations":[{"name":"in","start":0,"end":30}],"tracks":[)" + tracks + "]}}";
}

struct LayoutFile {
    testsupport::TempDir dir;
    // Member initialisers run before the constructor body, so this holds the search paths as they
    // were before the body replaces them; the destructor puts them back.
    std::vector<std::string> oldPaths = FileUtils::getInstance().getSearchPaths();
    LayoutFile() {
        FileUtils::getInstance().writeStringToFile(layoutWith200Nodes(), dir.path() + "big.csb");
        FileUtils::getInstance().setSearchPaths({dir.path()});
    }
    ~LayoutFile() { FileUtils::getInstance().setSearchPaths(oldPaths); }
};
}  // namespace

static void BM_LayoutFirstParse200Nodes(benchmark::State& state) {
    LayoutFile file;
    for (auto _ : state) {
        // Purging inside the loop makes every iteration parse the file again; the purge itself is
        // timed too.
        CSLoader::getInstance().purgeCache();
        benchmark::DoNotOptimize(CSLoader::createNode("big.csb"));
        AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_LayoutFirstParse200Nodes)->Unit(benchmark::kMicrosecond);

static void BM_LayoutFromCache200Nodes(benchmark::State& state) {
    LayoutFile file;
    CSLoader::getInstance().purgeCache();
    // One untimed build fills the cache, so the loop measures building without the parse.
    CSLoader::createNode("big.csb");
    for (auto _ : state) {
        benchmark::DoNotOptimize(CSLoader::createNode("big.csb"));
        AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_LayoutFromCache200Nodes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
