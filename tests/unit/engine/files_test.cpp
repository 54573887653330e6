// Search paths, the data folder and the persisted key-value store.
#include <gtest/gtest.h>

#include "core/FileUtils.h"
#include "core/UserDefault.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::TempDir;

// Exercises file lookup and the key-value store against throwaway folders. Both singletons live
// for the whole process, so each test saves the settings it replaces and restores them at the end.
TEST(FileUtils, SearchPathsAreTriedInOrderAndTheDataFolderLast) {
    TempDir a, b, data;
    auto& f = FileUtils::getInstance();
    auto oldPaths = f.getSearchPaths();
    auto oldData = f.getWritablePath();
    f.setWritablePath(data.path());
    ASSERT_TRUE(f.writeStringToFile("from b", b.path() + "x.txt"));
    ASSERT_TRUE(f.writeStringToFile("from data", data.path() + "y.txt"));
    f.setSearchPaths({a.path(), b.path()});
    EXPECT_EQ(f.getStringFromFile("x.txt"), "from b");
    // The same name now exists in both folders. The earlier hit in b must not stick: a comes first
    // in the list and wins.
    ASSERT_TRUE(f.writeStringToFile("from a", a.path() + "x.txt"));
    EXPECT_EQ(f.getStringFromFile("x.txt"), "from a");
    // y.txt is in neither search path, so only the fallback to the data folder can find it.
    EXPECT_EQ(f.getStringFromFile("y.txt"), "from data");
    EXPECT_EQ(f.fullPathForFilename("missing.txt"), "");
    EXPECT_TRUE(f.getDataFromFile("missing.txt").empty());
    f.setSearchPaths(oldPaths);
    f.setWritablePath(oldData);
}

TEST(UserDefault, ValuesSurviveAReload) {
    TempDir data;
    auto& f = FileUtils::getInstance();
    auto oldData = f.getWritablePath();
    f.setWritablePath(data.path());
    auto& ud = UserDefault::getInstance();
    // Drops values read from the previous data folder, so the default below is what comes back.
    ud.reload();
    EXPECT_TRUE(ud.getBoolForKey("SOUND_SWITCH", true));
    ud.setBoolForKey("SOUND_SWITCH", false);
    ud.setIntegerForKey("count", -12);
    ud.setStringForKey("name", "ぺると <&>");
    ud.reload();
    EXPECT_FALSE(ud.getBoolForKey("SOUND_SWITCH", true));
    EXPECT_EQ(ud.getIntegerForKey("count"), -12);
    EXPECT_EQ(ud.getStringForKey("name"), "ぺると <&>");
    f.setWritablePath(oldData);
    ud.reload();
}
