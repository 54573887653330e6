// One running copy per data folder: an exclusive lock on "pelto.lock" beside the database, held
// for the life of the process. Two copies on one folder would each save the whole player row
// from their own memory and undo each other's progress.
#pragma once

#include <string>

class DataFolderLock {
public:
    enum class Result { kHeld, kInUse, kUnavailable };
    static constexpr const char* kFileName = "pelto.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    /// Takes the lock of `folder` (ending in '/') without waiting. kInUse: another process holds
    /// it. kUnavailable: the lock file cannot be opened or locked at all (problem() says why).
    Result acquire(const std::string& folder);
    bool isHeld() const { return m_fd >= 0; }
    const std::string& problem() const { return m_problem; }
    /// Lets the lock go (tests; the program keeps it until it ends).
    void release();

private:
    Result refuse(int fd, const std::string& why);
    int m_fd = -1;
    std::string m_problem;
};
