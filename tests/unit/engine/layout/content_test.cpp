// Every shipped layout in res/ builds cleanly: no missing pictures, nodes or animations.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/FileUtils.h"
#include "engine/core/Node.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/Harness.h"

using namespace engine;

TEST(ShippedLayouts, EveryFileBuildsWithoutALogLine) {
    testsupport::Harness h;
    std::string root = FileUtils::getInstance().getResourceRoot();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root + "res"))
        if (e.path().extension() == ".csb") files.push_back(std::filesystem::relative(e.path(), root).string());
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        testsupport::LogCapture logs;
        Node* node = CSLoader::createNode(file);
        EXPECT_NE(node, nullptr) << file;
        if (node) {
            // Binding a timeline reports tracks whose node is missing.
            ActionTimeline* t = CSLoader::createTimeline(file);
            if (t) node->runAction(t);
        }
        for (const auto& line : logs.lines()) {
            // A layout without animations is fine; only its other complaints count.
            if (line.find("has no timeline") != std::string::npos) continue;
            ADD_FAILURE() << file << ": " << line;
        }
    }
    // The sheets the layouts loaded live in a process-wide cache: empty it after the check.
    SpriteFrameCache::getInstance().removeSpriteFrames();
}
