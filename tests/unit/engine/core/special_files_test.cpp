// Something other than a regular file where a file of the data folder belongs (a FIFO, a directory,
// a link to a device): nothing blocks on it, nothing is written through it or in its place, it is
// said once, and a save that fails leaves no temporary file behind.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/UserDefault.h"
#include "engine/render/Image.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {
// One kind of obstacle: a name used in the file name and trace, a function that creates it at a
// path, and the exact words the refusal must use for it.
struct Special {
    const char* name;
    void (*place)(const std::string& path);
    const char* kind;
};

const Special kSpecials[] = {
    {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
    {"directory", [](const std::string& p) { fs::create_directory(p); }, "a directory"},
    {"link-to-dev-full", [](const std::string& p) { fs::create_symlink("/dev/full", p); }, "a symbolic link"},
};

// Uses lstat so that a link is judged as itself and not by what it points to. A missing path gives
// false, so this also proves that the obstacle is still there.
bool isSpecial(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Looks for ".tmp" anywhere in the names directly inside the folder; subfolders are not searched.
bool hasTemporary(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
    return false;
}

// The log's settings belong to the whole process, so TearDown ends file logging and restores the
// limit and output for later tests. LogCapture gathers the messages the tests count.
struct SpecialFiles : ::testing::Test {
    TempDir dir;
    LogCapture log;
    void SetUp() override { Log::setQuiet(true); }
    void TearDown() override {
        Log::setFile("");
        Log::setFileLimit(0);
        Log::setQuiet(false);
    }
};
}  // namespace

TEST_F(SpecialFiles, AreRefusedWithoutBlockingAndSaidOnce) {
    auto& files = FileUtils::getInstance();
    for (const Special& s : kSpecials) {
        SCOPED_TRACE(s.name);
        std::string path = dir.path() + "store-" + s.name;
        s.place(path);
        std::string refusal;
        // With false a link is refused as such, even before its target matters; the read test
        // below passes true to follow links.
        EXPECT_EQ(FileUtils::openRegularFile(path, O_WRONLY | O_CREAT | O_APPEND, false, refusal), -1);
        EXPECT_EQ(refusal, s.kind);
        EXPECT_FALSE(files.writeStringToFile("first", path));
        EXPECT_FALSE(files.writeStringToFile("second", path));
        EXPECT_TRUE(isSpecial(path)) << "what stood there was replaced";
        // Three attempts on the same path, one direct and two writes, leave a single log line.
        EXPECT_EQ(log.count(FileUtils::refusalLine(path, s.kind)), 1u);
    }
    // A refused write must not leave its temporary file next to the obstacle either.
    EXPECT_FALSE(hasTemporary(dir.path()));
}

TEST_F(SpecialFiles, APictureIsNotSavedThroughThem) {
    Image* picture = new Image();
    ASSERT_TRUE(picture->initWithSurface(SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32))));
    for (const Special& s : kSpecials) {
        SCOPED_TRACE(s.name);
        // The share's screenshot; the encoder's own open would wait for a FIFO's reader.
        std::string path = dir.path() + s.name + "-screenshot.jpg";
        s.place(path);
        EXPECT_FALSE(picture->saveToFile(path));
        EXPECT_TRUE(isSpecial(path));
        EXPECT_EQ(log.count(FileUtils::refusalLine(path, s.kind)), 1u);
    }
    // Image is reference counted and was made with new, so the test gives its reference back
    // itself.
    picture->release();
}

TEST_F(SpecialFiles, AReadFollowsLinksToRegularFilesOnly) {
    std::ofstream(dir.path() + "real.txt") << "text";
    fs::create_symlink(dir.path() + "real.txt", dir.path() + "link.txt");
    std::string refusal;
    // The link is accepted because following is allowed and its target is a regular file.
    int fd = FileUtils::openRegularFile(dir.path() + "link.txt", O_RDONLY, true, refusal);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    // A FIFO with no writer would hold a blocking open for ever.
    ASSERT_EQ(mkfifo((dir.path() + "pipe").c_str(), 0644), 0);
    // Following links does not loosen the check on the file's kind: a FIFO is refused for reading
    // as well, and without waiting for a writer.
    EXPECT_EQ(FileUtils::openRegularFile(dir.path() + "pipe", O_RDONLY, true, refusal), -1);
    EXPECT_EQ(refusal, "a FIFO");
}

TEST_F(SpecialFiles, AWriteThatFailsHalfwayLeavesNoTemporaryFileAndTheOldOneWhole) {
    auto& files = FileUtils::getInstance();
    std::string path = dir.path() + "rankings.json";
    ASSERT_TRUE(files.writeStringToFile("old", path));
    // A file size limit stands in for a full disk: the write stops part of the way.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered; with the hard limit untouched, the process may raise it
    // again afterwards.
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored by now. Its default action would end the process, whereas now a write
    // past the limit returns an error that the code under test can handle.
    setrlimit(RLIMIT_FSIZE, &small);
    // 100000 bytes against a limit of 4096, so the write begins and then fails partway.
    bool written = files.writeStringToFile(std::string(100000, 'x'), path);
    // The limit holds for every file the process writes, so it is lifted before any check can
    // print or log.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(hasTemporary(dir.path()));
    // The old content is intact, so the failed data never reached the real file.
    EXPECT_EQ(files.getStringFromFile(path), "old");
}

TEST_F(SpecialFiles, TheKeyValueStoreStartsEmptyBesideAFifo) {
    auto& files = FileUtils::getInstance();
    std::string oldData = files.getWritablePath();
    // Comes first because the store's file path depends on the data folder, and the FIFO must
    // stand exactly there.
    files.setWritablePath(dir.path());
    ASSERT_EQ(mkfifo(UserDefault::getInstance().filePath().c_str(), 0644), 0);
    UserDefault::getInstance().reload();
    // Setting a value must not block on the FIFO or replace it.
    UserDefault::getInstance().setIntegerForKey("hearts", 3);
    EXPECT_TRUE(isSpecial(UserDefault::getInstance().filePath()));
    // Loading and then storing meet the same obstacle, but it is reported once.
    EXPECT_EQ(log.count("not a regular file"), 1u);
    files.setWritablePath(oldData);
    UserDefault::getInstance().reload();
}

TEST_F(SpecialFiles, ALogFileThatIsNotAFileIsRefusedAndTheLinesStillGoOut) {
    for (const Special& s : kSpecials) {
        SCOPED_TRACE(s.name);
        std::string path = dir.path() + "log-" + s.name;
        s.place(path);
        // Starts the count afresh for each kind of obstacle.
        log.clear();
        Log::setFile(path);
        engine::log("after the refusal");
        EXPECT_EQ(log.count(FileUtils::refusalLine(path, s.kind)), 1u);
        // A refused log file costs only the file: messages still reach the other outputs, here the
        // capture.
        EXPECT_TRUE(log.contains("after the refusal"));
        EXPECT_TRUE(isSpecial(path));
    }
}

TEST_F(SpecialFiles, AFullLogWhoseOldFileCannotBeReplacedIsKept) {
    std::string path = dir.path() + "pelto.log";
    for (const Special& s : kSpecials) {
        SCOPED_TRACE(s.name);
        // Clears the obstacle of the previous round; remove_all also copes with a directory.
        fs::remove_all(path + ".1");
        s.place(path + ".1");
        fs::remove(path);
        log.clear();
        Log::setFileLimit(1000);
        Log::setFile(path);
        // Each line is 99 bytes with its newline, so ten lines (990 bytes) fit under the limit of
        // 1000 and the eleventh calls for a rotation, which the obstacle prevents.
        for (int n = 0; n < 30; ++n) engine::log("line %02d %s", n, std::string(90, 'x').c_str());
        // Ends file logging before the file is read back and measured.
        Log::setFile("");
        std::ifstream in(path);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first.substr(0, 7), "line 00") << "the full log was started over";
        // The log also does not grow past its limit when it cannot rotate; later lines are left
        // out of the file.
        EXPECT_LE(fs::file_size(path), 1000u);
        // Some twenty lines arrive after the file is full, yet the failed replacement is reported
        // only once.
        EXPECT_EQ(log.count(path + ".1 cannot be replaced"), 1u);
        // The last line still reaches the capture, although the file no longer takes it.
        EXPECT_TRUE(log.contains("line 29"));
        EXPECT_TRUE(isSpecial(path + ".1"));
    }
}
