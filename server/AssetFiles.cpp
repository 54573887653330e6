/*
 * Answers a request for one asset by checking the path, reading the whole file into memory and
 * hashing it. The hash becomes the ETag, so a client that already holds the same bytes gets a bare
 * 304 and others get the body with its content type. Nothing is kept between calls, so a file
 * changed on disk shows in the next answer.
 */
#include "AssetFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TokenCrypto.h"

namespace server {

const char* AssetFiles::contentType(const std::string& path) {
    static const std::pair<const char*, const char*> types[] = {
        {".json", "application/json"}, {".png", "image/png"},  {".jpg", "image/jpeg"},
        {".html", "text/html; charset=utf-8"}, {".txt", "text/plain; charset=utf-8"}, {".plist", "application/xml"},
    };
    std::string ext = std::filesystem::path(path).extension().string();
    for (const auto& [suffix, type] : types)
        if (ext == suffix) return type;
    // The scrambled master document and anything else: bytes.
    return "application/octet-stream";
}

bool AssetFiles::isSafePath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != std::string::npos) return false;
    std::stringstream parts(relative);
    for (std::string part; std::getline(parts, part, '/');)
        if (part.empty() || part.front() == '.') return false;
    // getline yields no empty last part for "a/", so the loop lets a trailing slash through and it
    // is refused here.
    return relative.back() != '/';
}

void AssetFiles::serve(const std::string& relative, const httplib::Request& request, httplib::Response& response) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path path = fs::path(m_folder) / relative;
    // A link or a device in the folder is not an asset, whatever it points at.
    if (!isSafePath(relative) || !fs::is_regular_file(fs::symlink_status(path, ec)) || fs::file_size(path, ec) > kMaxFileBytes) {
        response.status = 404;
        response.set_content("{\"error\":\"not found\"}", "application/json");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string body = bytes.str();
    std::string etag(1, '"');
    // Half of the 64 hex digits is kept; with the quotes the tag is 34 characters long.
    etag.append(TokenCrypto::sha256Hex(body).substr(0, 32)).push_back('"');
    response.set_header("ETag", etag);
    response.set_header("Cache-Control", "no-cache");
    const std::string match = request.get_header_value("If-None-Match");
    // A substring search also finds the tag inside a comma-separated list or behind a W/ prefix.
    if (match == "*" || match.find(etag) != std::string::npos) {
        response.status = 304;
        return;
    }
    response.set_content(body, contentType(relative));
}

}  // namespace server
