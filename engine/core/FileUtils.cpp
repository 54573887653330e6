#include "core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/Log.h"
#include "platform/QuitGuard.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// An empty string stays empty: turning "" into "/" would point an empty search path at the root of
// the file system.
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p.push_back('/');
    return p;
}

bool isRegularFile(const std::string& p) {
    // The error_code overloads report failure as false instead of throwing, so an unreachable path
    // counts as no file.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// What stands at the path, the link itself or what it points to; "" for a regular file or nothing.
std::string kindAt(const std::string& path, bool followLinks) {
    struct stat st {};
    int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0 || S_ISREG(st.st_mode)) return "";
    return kindOf(st.st_mode);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::vector<uint8_t> readAll(int fd) {
    std::vector<uint8_t> bytes;
    uint8_t buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.insert(bytes.end(), buf, buf + n);
    }
    return bytes;
}

// The first line of a marker file (a path: 4 KiB is plenty), or "" when there is no regular file.
std::string readMarker(const std::string& path) {
    std::string refusal;
    int fd = FileUtils::openRegularFile(path, O_RDONLY, true, refusal);
    if (fd < 0) return "";
    char buf[4096];
    ssize_t n;
    do n = ::read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return text.substr(0, text.find('\n'));
}

std::string executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() {
    m_resourceRoot = withSlash(locateResourceRoot());
    // One empty entry makes searchFor() look directly in the resource root.
    m_searchPaths = {""};
    m_writablePath = withSlash(defaultWritablePath());
}

bool FileUtils::holdsResources(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(fs::path(dir) / "res", ec);
}

std::string FileUtils::locateResourceRoot() {
    std::string exeDir = executableDir();
    if (exeDir.empty()) return "";
    // Installed (bin/ beside share/), then a build tree, whose marker names the checkout it was
    // configured from (so no source path is compiled in), then res/ beside or above the binary.
    std::vector<std::string> candidates = {exeDir + "/../share/pelto", readMarker(exeDir + "/" + kBuildTreeMarker),
                                           exeDir, exeDir + "/.."};
    for (const auto& c : candidates) {
        std::error_code ec;
        if (holdsResources(c)) return fs::weakly_canonical(c, ec).string();
    }
    return "";
}

void FileUtils::setResourceRoot(const std::string& root) {
    m_resourceRoot = withSlash(root);
    purgeCachedEntries();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths = paths;
    purgeCachedEntries();
}

// A front path wins over the others when several folders hold the same name.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) m_searchPaths.insert(m_searchPaths.begin(), path);
    else m_searchPaths.push_back(path);
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() const {
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    m_fullPaths.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    {
        // The lock is released during the disk search. Two threads may then search for the same
        // name, and the second emplace() changes nothing.
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        auto it = m_fullPaths.find(filename);
        if (it != m_fullPaths.end()) return it->second;
    }
    std::string full = searchFor(filename);
    if (!full.empty()) {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        m_fullPaths.emplace(filename, full);
    }
    return full;
}

std::string FileUtils::searchFor(const std::string& filename) const {
    // Absolute names bypass the search paths. front() needs a non-empty name, which
    // fullPathForFilename() ensures.
    if (filename.front() == '/') return isRegularFile(filename) ? filename : "";
    for (const auto& sp : m_searchPaths) {
        // With root "/opt/game/", search path "res/hd" and name "a.png" give
        // "/opt/game/res/hd/a.png"; search path "/data" gives "/data/a.png".
        std::string base = (!sp.empty() && sp.front() == '/') ? withSlash(sp) : m_resourceRoot + withSlash(sp);
        std::string candidate = base + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // The resource root itself comes after the search paths, so "res/…" names resolve whatever
    // folders the game searches; the data folder is always last (downloaded and generated files).
    std::string inRoot = m_resourceRoot + filename;
    if (!m_resourceRoot.empty() && isRegularFile(inRoot)) return inRoot;
    std::string inData = m_writablePath + filename;
    return isRegularFile(inData) ? inData : "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void FileUtils::setWritablePath(const std::string& path) {
    m_writablePath = withSlash(path);
    purgeCachedEntries();
    createDirectory(m_writablePath);
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return std::string(xdg) + "/pelto";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/pelto";
}

// An unresolved name and an empty file both give "", so use isFileExist() to tell them apart.
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    auto bytes = getDataFromFile(filename);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) return {};
    // Resources may be links (an installed tree); what they lead to must still be a plain file.
    std::string refusal;
    int fd = openRegularFile(full, O_RDONLY, true, refusal);
    if (fd < 0) {
        if (!refusal.empty()) tellRefused(full, refusal);
        return {};
    }
    std::vector<uint8_t> bytes = readAll(fd);
    ::close(fd);
    return bytes;
}

int FileUtils::openRegularFile(const std::string& path, int flags, bool followLinks, std::string& refusal) {
    refusal.clear();
    // Non-blocking, so a FIFO answers at once (ENXIO without a reader) instead of waiting for a peer.
    int extra = O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    int fd = ::open(path.c_str(), flags | extra, 0644);
    if (fd < 0) {
        int saved = errno;
        refusal = kindAt(path, followLinks);
        errno = saved;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refusal = kindOf(st.st_mode);
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::string FileUtils::specialFileKind(const std::string& path) { return kindAt(path, false); }

std::string FileUtils::refusalLine(const std::string& path, const std::string& kind) {
    return path + " is " + kind + ", not a regular file: the game goes on without it";
}

void FileUtils::tellRefused(const std::string& path, const std::string& kind) const {
    {
        std::lock_guard<std::mutex> lock(m_refusedMutex);
        // A store written at every change would say it at every change.
        if (!m_refused.insert(path).second) return;
    }
    log("%s", refusalLine(path, kind).c_str());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    // The rename would put a file where the player (or a broken disk) keeps something else.
    std::string kind = specialFileKind(fullPath);
    if (!kind.empty()) {
        tellRefused(fullPath, kind);
        return false;
    }
    std::string tmp = fullPath + ".tmp" + std::to_string(getpid());
    // A forced quit waits for the rename, so no temporary file is left behind.
    QuitGuard whole;
    if (!writeThroughTemporary(data, tmp, fullPath)) return false;
    std::error_code ec;
    fs::rename(tmp, fullPath, ec);
    // A new file may now stand before the one a name resolved to.
    purgeCachedEntries();
    if (ec) {
        log("cannot write %s: %s", fullPath.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool FileUtils::writeThroughTemporary(const std::vector<uint8_t>& data, const std::string& tmp,
                                      const std::string& fullPath) const {
    std::string refusal;
    int fd = openRegularFile(tmp, O_WRONLY | O_CREAT | O_TRUNC, false, refusal);
    if (fd < 0) {
        // Something not ours stands at the temporary name: it is left alone.
        if (!refusal.empty()) tellRefused(tmp, refusal);
        else log("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool written = writeAll(fd, data.data(), data.size());
    int writeErrno = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (written) return true;
    log("cannot write %s: %s", fullPath.c_str(), std::strerror(writeErrno));
    // Half a file must not stay behind.
    ::unlink(tmp.c_str());
    return false;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False means either that nothing was there or that the removal failed.
    bool removed = fs::remove(fullPath, ec);
    purgeCachedEntries();
    return removed;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a folder that already exists, so success is judged by
    // whether the folder is there now.
    return fs::is_directory(path, ec);
}

}  // namespace engine
