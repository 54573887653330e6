// The data folder's lock: one holder at a time, gone with its process (not kept by a helper it
// started), and a planted FIFO or link under its name neither hangs nor redirects it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "data/DataFolderLock.h"

// Checks DataFolderLock against a real temporary folder, with rivals inside one process and across
// fork and spawn. The fixture gives each test a fresh folder; the tests then call acquire and
// judge it by the returned Result, by isHeld and by the text of problem. The environment declared
// here is passed on to the spawned helper.
extern char** environ;

namespace {

using Result = DataFolderLock::Result;

class FolderLock : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/pelto-lock-test-XXXXXX";
        // The trailing slash lets lockPath and the tests append a file name directly.
        m_folder = std::string(mkdtemp(pattern)) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string lockPath() const { return m_folder + DataFolderLock::kFileName; }
    std::string m_folder;
};

TEST_F(FolderLock, OneHolderAtATime) {
    DataFolderLock first, second;
    ASSERT_EQ(first.acquire(m_folder), Result::kHeld) << first.problem();
    EXPECT_TRUE(std::filesystem::is_regular_file(lockPath()));
    EXPECT_EQ(second.acquire(m_folder), Result::kInUse);
    EXPECT_FALSE(second.isHeld());
    EXPECT_NE(second.problem().find("another running copy"), std::string::npos);
    // The same second object is tried again after this, so a refused acquire must leave it usable.
    first.release();
    EXPECT_EQ(second.acquire(m_folder), Result::kHeld) << second.problem();
}

// A helper started while the lock is held (the web view's, a browser) must not hold the folder
// once the game has ended: the lock is not passed on through exec.
TEST_F(FolderLock, AHelperStartedByTheHolderDoesNotKeepIt) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The child leaves through _exit, which runs no destructors, so only the end of the
        // process can free this lock.
        DataFolderLock lock;
        if (lock.acquire(m_folder) != Result::kHeld) _exit(2);
        pid_t helper = 0;
        char sleepFor[] = "sleep", seconds[] = "30";
        char* argv[] = {sleepFor, seconds, nullptr};
        if (posix_spawnp(&helper, "sleep", nullptr, nullptr, argv, environ) != 0) _exit(3);
        // The parent needs the helper's pid to probe and kill it. Exit codes 2, 3 and 4 tell which
        // step of the child failed.
        if (write(pipeEnds[1], &helper, sizeof helper) != sizeof helper) _exit(4);
        _exit(0);
    }
    // With the parent's write end closed, the read below sees end of file instead of blocking if
    // the child quits before spawning.
    close(pipeEnds[1]);
    pid_t helper = 0;
    ASSERT_EQ(read(pipeEnds[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
    close(pipeEnds[0]);
    int status = 0;
    // The holder must be gone before the next acquire, or a refusal could be its own doing.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Signal 0 only tests that the process exists. Without a living helper the acquire below would
    // prove nothing.
    ASSERT_EQ(kill(helper, 0), 0) << "the helper is not running";
    DataFolderLock next;
    EXPECT_EQ(next.acquire(m_folder), Result::kHeld) << "the helper kept the lock: " << next.problem();
    kill(helper, SIGKILL);
}

TEST_F(FolderLock, ALockFileThatIsNoRegularFileIsRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
    } cases[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"a link to a file elsewhere", [this](const std::string& path) {
             std::string target = m_folder + "elsewhere";
             std::FILE* f = std::fopen(target.c_str(), "w");
             ASSERT_NE(f, nullptr);
             std::fclose(f);
             std::filesystem::create_symlink(target, path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one path, so the previous plant goes first. remove_all deletes a link
        // itself, not its target.
        std::filesystem::remove_all(lockPath());
        c.plant(lockPath());
        DataFolderLock lock;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(lock.acquire(m_folder), Result::kUnavailable);
        // Opening a FIFO can wait for a peer, hence the time limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_FALSE(lock.isHeld());
        EXPECT_NE(lock.problem().find(DataFolderLock::kFileName), std::string::npos) << lock.problem();
    }
}

}  // namespace
