// Search paths, the data folder and the persisted key-value store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::TempDir;

TEST(FileUtils, SearchPathsAreTriedInOrderAndTheDataFolderLast) {
    TempDir a, b, data;
    auto& f = FileUtils::getInstance();
    // FileUtils is one shared instance, so its paths are kept here and put back at the end for the
    // tests that follow.
    auto oldPaths = f.getSearchPaths();
    auto oldData = f.getWritablePath();
    f.setWritablePath(data.path());
    ASSERT_TRUE(f.writeStringToFile("from b", b.path() + "x.txt"));
    ASSERT_TRUE(f.writeStringToFile("from data", data.path() + "y.txt"));
    f.setSearchPaths({a.path(), b.path()});
    // The first folder has no such file yet, so the search falls through to the second.
    EXPECT_EQ(f.getStringFromFile("x.txt"), "from b");
    ASSERT_TRUE(f.writeStringToFile("from a", a.path() + "x.txt"));
    // The first folder now wins although the name was resolved to the second a moment ago: writing
    // through the class makes it search again.
    EXPECT_EQ(f.getStringFromFile("x.txt"), "from a");
    EXPECT_EQ(f.getStringFromFile("y.txt"), "from data");
    // A miss gives an empty path and empty data, not an error.
    EXPECT_EQ(f.fullPathForFilename("missing.txt"), "");
    EXPECT_TRUE(f.getDataFromFile("missing.txt").empty());
    f.setSearchPaths(oldPaths);
    f.setWritablePath(oldData);
}

TEST(FileUtils, ResolvedNamesAreRememberedUntilTheSearchChanges) {
    TempDir a, b;
    auto& f = FileUtils::getInstance();
    auto oldPaths = f.getSearchPaths();
    f.setSearchPaths({a.path(), b.path()});
    // The stream is a temporary, destroyed at the end of the statement, so the file is written and
    // closed before the lookup.
    std::ofstream(b.path() + "pic.png") << "b";
    const std::string inB = b.path() + "pic.png";
    ASSERT_EQ(f.fullPathForFilename("pic.png"), inB);
    // Behind the class's back: a remembered name is not looked up on disk again …
    std::ofstream(a.path() + "pic.png") << "a";
    EXPECT_EQ(f.fullPathForFilename("pic.png"), inB);
    // … until the search paths change (or a file is written through the class).
    f.setSearchPaths({a.path(), b.path()});
    EXPECT_EQ(f.fullPathForFilename("pic.png"), a.path() + "pic.png");
    // Removing a file through the class also drops remembered names, so the next lookup falls back
    // to the second folder.
    ASSERT_TRUE(f.removeFile(a.path() + "pic.png"));
    EXPECT_EQ(f.fullPathForFilename("pic.png"), inB);
    ASSERT_TRUE(f.writeStringToFile("a again", a.path() + "pic.png"));
    EXPECT_EQ(f.fullPathForFilename("pic.png"), a.path() + "pic.png");
    // A name not found is not remembered: a file that appears later is found.
    EXPECT_EQ(f.fullPathForFilename("later.png"), "");
    std::ofstream(b.path() + "later.png") << "x";
    EXPECT_EQ(f.fullPathForFilename("later.png"), b.path() + "later.png");
    f.setSearchPaths(oldPaths);
}

TEST(UserDefault, ValuesSurviveAReload) {
    TempDir data;
    auto& f = FileUtils::getInstance();
    auto oldData = f.getWritablePath();
    f.setWritablePath(data.path());
    auto& ud = UserDefault::getInstance();
    // Drops the values read from the previous folder and starts from the empty temporary one.
    ud.reload();
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_TRUE(ud.getBoolForKey("SOUND_SWITCH", true));
    ud.setBoolForKey("SOUND_SWITCH", false);
    ud.setIntegerForKey("count", -12);
    // Non-ASCII text and markup characters check that the stored form encodes and decodes them
    // without loss.
    ud.setStringForKey("name", "ぺると <&>");
    ud.reload();
    // The default is true here, so false can only come from the file.
    EXPECT_FALSE(ud.getBoolForKey("SOUND_SWITCH", true));
    EXPECT_EQ(ud.getIntegerForKey("count"), -12);
    EXPECT_EQ(ud.getStringForKey("name"), "ぺると <&>");
    f.setWritablePath(oldData);
    // Must follow the path change, or the store would keep this test's values in memory.
    ud.reload();
}
