// File access: ordered search paths for resources, the writable data folder, whole-file reads/writes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    /// Folder that relative search paths hang off (the folder holding res/). Ends with "/".
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return m_resourceRoot; }
    /// Finds the folder holding res/ from the executable's place: ../share/pelto (installed), the
    /// folder named by a build tree's marker file (kBuildTreeMarker beside the binary), the
    /// executable's folder, its parent. "" when none holds res/ (the caller then asks its settings).
    static std::string locateResourceRoot();
    /// Whether `dir` has a res/ folder.
    static bool holdsResources(const std::string& dir);
    /// Written by the build beside its programs; one line, the folder holding res/. Never installed.
    static constexpr const char* kBuildTreeMarker = "pelto-res-root";

    /// Search paths, tried in order. Relative ones are taken from the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    /// Full path of an existing file, or "" when none of the search paths has it. Names found
    /// are remembered (animations ask for the same pictures every frame); the memory is
    /// forgotten when the search paths, the roots or a file written through this class change.
    /// A name not found is looked up again each time (downloads and databases appear later).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    /// The data folder (created on demand). Ends with "/".
    const std::string& getWritablePath() const { return m_writablePath; }
    void setWritablePath(const std::string& path);
    /// Forgets every remembered name (after files were added or removed behind this class's back).
    void purgeCachedEntries() const;
    /// $XDG_DATA_HOME/pelto or ~/.local/share/pelto.
    static std::string defaultWritablePath();

    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    /// Writes through a temporary file and a rename, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;

    /// Opens a file without ever blocking on it (a FIFO, a device): non-blocking, then refuses
    /// anything that is not a regular file; a symbolic link is refused too unless `followLinks`.
    /// Returns a blocking descriptor, or -1 with `refusal` naming what stands there ("a FIFO", …;
    /// empty when the open itself failed, errno set).
    static int openRegularFile(const std::string& path, int flags, bool followLinks, std::string& refusal);
    /// What stands at `path` when it is neither absent nor a regular file ("a directory", …), else "".
    static std::string specialFileKind(const std::string& path);
    /// The one line saying that `path` is refused: logged the first time only, per path.
    void tellRefused(const std::string& path, const std::string& kind) const;
    static std::string refusalLine(const std::string& path, const std::string& kind);

private:
    FileUtils();
    std::string searchFor(const std::string& filename) const;
    bool writeThroughTemporary(const std::vector<uint8_t>& data, const std::string& tmp, const std::string& fullPath) const;

    std::string m_resourceRoot;
    std::string m_writablePath;
    std::vector<std::string> m_searchPaths;
    mutable std::mutex m_cacheMutex;
    mutable std::unordered_map<std::string, std::string> m_fullPaths;
    mutable std::mutex m_refusedMutex;
    mutable std::unordered_set<std::string> m_refused;
};

}  // namespace engine
