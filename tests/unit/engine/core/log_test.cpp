// The log file in the data folder is capped: past the limit it becomes "<file>.1" and a new one
// starts, with no line lost or split at the seam and never more than one old file.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/Harness.h"

namespace {
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t fileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<size_t>(in.tellg()) : 0;
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.') names.insert(e->d_name);
    if (d) closedir(d);
    return names;
}

// Line n: its number, padded to about 100 bytes so sizes are easy to reason about.
std::string lineText(int n) { return "line " + std::to_string(n) + " " + std::string(90, 'x'); }

struct LogFile : ::testing::Test {
    testsupport::TempDir dir;
    std::string path = dir.path() + "pelto.log";
    void SetUp() override { engine::Log::setQuiet(true); }
    void TearDown() override {
        engine::Log::setFile("");
        engine::Log::setFileLimit(0);
        engine::Log::setQuiet(false);
    }
    void writeLines(int from, int to) {
        for (int n = from; n < to; ++n) engine::log("%s", lineText(n).c_str());
    }
};
}  // namespace

TEST_F(LogFile, StaysUnderAboutAMegabyteWithOneOldFile) {
    engine::Log::setFile(path);
    const int kLines = 16000;  // about 1.6 MB
    writeLines(0, kLines);
    engine::Log::setFile("");
    EXPECT_LE(fileSize(path), engine::Log::kDefaultFileLimit);
    EXPECT_LE(fileSize(path + ".1"), engine::Log::kDefaultFileLimit);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"pelto.log", "pelto.log.1"}));
    // The newest line is in the current file, and the old file ends right before its first.
    auto current = readLines(path), old = readLines(path + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(old.empty());
    EXPECT_EQ(current.back(), lineText(kLines - 1));
    int first = std::stoi(current.front().substr(5));
    EXPECT_EQ(old.back(), lineText(first - 1));
    EXPECT_EQ(current.front(), lineText(first));
}

TEST_F(LogFile, EachRotationReplacesTheOldFile) {
    engine::Log::setFileLimit(1000);  // ten lines a file
    engine::Log::setFile(path);
    writeLines(0, 35);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"pelto.log", "pelto.log.1"}));
    auto current = readLines(path), old = readLines(path + ".1");
    ASSERT_EQ(current.size(), 5u);
    ASSERT_EQ(old.size(), 10u);
    EXPECT_EQ(old.front(), lineText(20));
    EXPECT_EQ(current.front(), lineText(30));
}

TEST_F(LogFile, AFileLeftFullByAnEarlierRunRotatesAtTheFirstLine) {
    {
        std::ofstream earlier(path);
        earlier << std::string(1500, 'e') << "\n";
    }
    engine::Log::setFileLimit(1000);
    engine::Log::setFile(path);
    engine::log("first of this run");
    EXPECT_EQ(readLines(path), std::vector<std::string>{"first of this run"});
    EXPECT_EQ(fileSize(path + ".1"), 1501u);
    // A file with room is appended to, not rotated.
    engine::Log::setFile(path);
    engine::log("second");
    EXPECT_EQ(readLines(path), (std::vector<std::string>{"first of this run", "second"}));
}
