/*
 * Keeps one set of ranking credentials in a small JSON file, tied to the server they were issued
 * for. Loading gives them back only when the file is well formed, complete and names the same
 * server; any other case looks like having no account. Saving writes a temporary file and renames
 * it over the real one, so a failed save leaves the earlier credentials in place. No state is held
 * in memory between calls.
 */
#include "RankingAccount.h"

#include <fcntl.h>
#include <picojson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/JsonText.h"

namespace host {
namespace {
// O_NONBLOCK keeps the open from hanging on a pipe, and O_NOFOLLOW refuses a symbolic link as the
// last path component. The type and size are checked on the open descriptor, so they belong to the
// very file that is read.
std::string readSmallRegularFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= static_cast<off_t>(RankingAccount::kMaxFileBytes)) {
        text.resize(static_cast<size_t>(st.st_size));
        ssize_t n = ::read(fd, text.data(), text.size());
        // A read may return fewer bytes than asked, so the text is cut to what arrived; an error
        // leaves it empty.
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    ::close(fd);
    return text;
}

std::string textOf(const picojson::value& doc, const char* key) {
    if (!doc.is<picojson::object>() || !doc.contains(key) || !doc.get(key).is<std::string>()) return "";
    return doc.get(key).get<std::string>();
}
}  // namespace

std::optional<RankingCredentials> RankingAccount::load(const std::string& serverUrl) const {
    std::string text = readSmallRegularFile(m_path);
    if (text.empty()) return std::nullopt;
    picojson::value doc;
    if (!engine::parseJson(text, doc).empty()) return std::nullopt;
    RankingCredentials c{textOf(doc, "id"), textOf(doc, "token")};
    // The server is compared as exact text, so even a different trailing slash counts as another
    // server.
    if (textOf(doc, "server") != serverUrl || c.id.empty() || c.token.empty()) return std::nullopt;
    return c;
}

bool RankingAccount::save(const std::string& serverUrl, const RankingCredentials& credentials) const {
    const std::string text = picojson::value(picojson::object{{"server", picojson::value(serverUrl)},
                                                              {"id", picojson::value(credentials.id)},
                                                              {"token", picojson::value(credentials.token)}}).serialize();
    // It sits beside the real file because rename works only within one file system. A leftover
    // from an interrupted save is removed first, as O_EXCL fails on an existing file.
    const std::string temporary = m_path + ".tmp";
    ::unlink(temporary.c_str());
    // Created 0600 from the start: the token is never readable by others, not even for a moment.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure, and fsync puts the data on disk before the rename can
    // expose it.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when ok is already false.
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temporary.c_str(), m_path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

// A file that is already gone is no error; the next load finds no account.
void RankingAccount::forget() const { ::unlink(m_path.c_str()); }

}  // namespace host
