// AssetFiles: the content folder served as the asset server: regular files only, never outside
// the folder, each with its content type and an ETag of its bytes (equal on every server).
#pragma once

#include <httplib.h>

#include <string>

namespace server {

class AssetFiles {
public:
    static constexpr size_t kMaxFileBytes = 64u << 20;

    explicit AssetFiles(std::string folder) : m_folder(std::move(folder)) {}

    /// Answers GET of `relative` (the path below /assets/).
    void serve(const std::string& relative, const httplib::Request& request, httplib::Response& response) const;
    /// The content type by file extension.
    static const char* contentType(const std::string& path);
    /// False for empty, absolute, "..", "." or hidden segments.
    static bool isSafePath(const std::string& relative);

private:
    std::string m_folder;
};

}  // namespace server
