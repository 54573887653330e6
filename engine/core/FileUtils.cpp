/*
 * Turns resource names into full paths and reads or writes whole files. Reads go through
 * fullPathForFilename(), which asks the cache first and then searchFor(); writes and removals take
 * the path exactly as given. Cached paths depend on the roots, the search paths and what is on
 * disk, so the methods that change one of these end up in purgeCachedEntries(). The mutex guards
 * the cache map alone, not the roots or the search paths.
 */
#include "core/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "core/Log.h"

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

std::string FileUtils::locateResourceRoot() {
    std::vector<std::string> candidates;
    std::string exeDir = executableDir();
    if (!exeDir.empty()) {
        candidates.push_back(exeDir);
        // For an executable in /opt/game/bin the three candidates test /opt/game/bin/res,
        // /opt/game/res and /opt/game/share/pelto/res, in that order.
        candidates.push_back(exeDir + "/..");
        candidates.push_back(exeDir + "/../share/pelto");
    }
#ifdef PELTO_SOURCE_DIR
    candidates.push_back(PELTO_SOURCE_DIR);
#endif
    candidates.push_back(".");
    for (const auto& c : candidates) {
        std::error_code ec;
        if (fs::is_directory(fs::path(c) / "res", ec)) return fs::weakly_canonical(c, ec).string();
    }
    return ".";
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
    std::ifstream in(full, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    // The temporary sits beside the target because a rename replaces a file in one step only
    // within one file system. The process id keeps two processes from sharing it: save.json
    // becomes save.json.tmp42 in process 42.
    std::string tmp = fullPath + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            log("cannot write %s", fullPath.c_str());
            return false;
        }
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Flushing here brings out write errors such as a full disk while the old target is still
        // untouched.
        if (!out.flush()) {
            log("cannot write %s", fullPath.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, fullPath, ec);
    // A new file may now stand before the one a name resolved to.
    purgeCachedEntries();
    if (ec) {
        log("cannot write %s: %s", fullPath.c_str(), ec.message().c_str());
        // This overwrites ec, so the rename error has to be logged first.
        fs::remove(tmp, ec);
        return false;
    }
    return true;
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
