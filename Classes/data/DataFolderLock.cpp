#include "data/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
// Close-on-exec: a helper we spawn must not keep the folder locked after we end. Non-blocking
// and no symlinks: a FIFO or a link planted under the name must neither hang nor redirect us.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

int openLockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0644);
    // A read-only folder or file still takes a lock on a file that is already there; nothing
    // can be saved there anyway, so the database check decides what the run may do.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    return fd;
}

int lockExclusive(int fd) {
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc;
}
}  // namespace

DataFolderLock::~DataFolderLock() { release(); }

void DataFolderLock::release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

DataFolderLock::Result DataFolderLock::refuse(int fd, const std::string& why) {
    if (fd >= 0) ::close(fd);
    m_problem = why;
    return Result::kUnavailable;
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder) {
    release();
    m_problem.clear();
    std::string path = folder + kFileName;
    int fd = openLockFile(path);
    if (fd < 0) return refuse(-1, path + " cannot be opened: " + std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return refuse(fd, path + " is not a regular file");
    if (lockExclusive(fd) == 0) {
        m_fd = fd;
        return Result::kHeld;
    }
    if (errno != EWOULDBLOCK) return refuse(fd, path + " cannot be locked: " + std::strerror(errno));
    ::close(fd);
    m_problem = path + " is locked by another running copy";
    return Result::kInUse;
}
