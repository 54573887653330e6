/*
 * Holds the game's settings in one instance and checks text values before they enter it. loadFile
 * and applyEnvironment both come down to calls of set with a file key and a value; set stores the
 * value or logs why not, and a refused value leaves the earlier one in force. Since a later call
 * simply overwrites, the order in which the sources are applied decides which one wins. The
 * resolved addresses are worked out at each call, so the stored text keeps its marker.
 */
#include "data/GameSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace {
// A stage cap beyond this is no cap: ten thousand bodies already take minutes to tear down.
constexpr uint64_t kMaxStageCap = 10000;

// Example: two spaces, "a b", a space and "\r" give b = 2 and e = 4, so three characters are kept;
// blank text gives an empty string.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool parseUnsigned(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose: "31" and "0x1f" both give 31, while "010" is octal and gives
    // 8. Trailing characters leave end short of the terminator, so "12x" is refused. A leading
    // minus is refused too, because strtoull would wrap it round; out is written only on success.
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || v > max || text[0] == '-') return false;
    out = v;
    return true;
}

// An empty text passes here and in isDigits, so callers check the length as well.
bool isHex(const std::string& s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool isDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Characters of clean UTF-8 (no control characters); -1 when it is not.
int utf8Characters(const std::string& s) {
    int count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE3 >> 4 is 14, so three bytes make one character. A
        // stray continuation byte such as 0x80 matches no pattern and gives 0.
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Refuses a sequence cut off by the end of the text before the loop below reads its
        // remaining bytes.
        if (n == 0 || i + n > s.size() || (n == 1 && (b < 0x20 || b == 0x7f))) return -1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return -1;
        i += n;
    }
    return count;
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

bool isPrintableAscii(const std::string& s) {
    for (char c : s)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}
}  // namespace

GameSettings& GameSettings::getInstance() {
    static GameSettings instance;
    return instance;
}

// Assigning a fresh object keeps the singleton's address and brings back the defaults of the
// header, such as "prd" for assetEnv.
void GameSettings::clear() { *this = GameSettings(); }

bool GameSettings::set(const std::string& key, const std::string& value) {
    uint64_t n = 0;
    if (key == "db_passphrase") {
        if (value.size() != 8 || !isPrintableAscii(value)) {
            engine::log("settings: db_passphrase must be 8 printable ASCII characters; ignored");
            return false;
        }
        dbPassphrase = value;
    } else if (key == "scramble_key") {
        if (!parseUnsigned(value, 0xff, n)) {
            engine::log("settings: scramble_key must be one byte (decimal or 0xNN); ignored");
            return false;
        }
        scrambleKey = static_cast<uint8_t>(n);
    } else if (key == "asset_url") {
        // LoadingScene appends the environment name straight to this, so a missing slash is added;
        // an empty value stays empty.
        assetUrl = value.empty() || value.back() == '/' ? value : value + "/";
    } else if (key == "asset_env") {
        // The name becomes one folder of the download address; a slash or ".." would lead to
        // another folder.
        if (value.empty() || value.find('/') != std::string::npos || value.find("..") != std::string::npos) {
            engine::log("settings: asset_env \"%s\" is not a plain name; ignored", value.c_str());
            return false;
        }
        assetEnv = value;
    } else if (key == "wall_url") {
        wallUrl = value;
    } else if (key == "adverts") {
        if (value != "on" && value != "off") {
            engine::log("settings: adverts must be on or off; ignored");
            return false;
        }
        advertsShown = value == "on";
    } else if (key == "score_mask") {
        if (!parseUnsigned(value, 0xffffffffu, n)) {
            engine::log("settings: score_mask must be a 32-bit number; ignored");
            return false;
        }
        scoreMask = static_cast<uint32_t>(n);
    } else if (key == "interstitial_key") {
        if (value.size() != 40 || !isHex(value)) {
            engine::log("settings: interstitial_key must be 40 hexadecimal characters; ignored");
            return false;
        }
        interstitialKey = value;
    } else if (key == "interstitial_spot") {
        if (value.size() != 6 || !isDigits(value)) {
            engine::log("settings: interstitial_spot must be 6 digits; ignored");
            return false;
        }
        interstitialSpot = value;
    } else if (key == "font") {
        fontPath = value;
    } else if (key == "res_root") {
        resRoot = value;
    } else if (key == "ranking_url") {
        if (!value.empty() && !isWebAddress(value)) {
            engine::log("settings: ranking_url must be empty or an http(s) address; ignored");
            return false;
        }
        rankingUrl = value;
    } else if (key == "player_name") {
        // The server takes 1–16 characters; empty means a generated name.
        int characters = utf8Characters(value);
        if (characters < 0 || characters > 16) {
            engine::log("settings: player_name must be up to 16 characters of UTF-8 without control characters; ignored");
            return false;
        }
        playerName = value;
    } else if (key == "max_download_bytes") {
        // Below 64 KiB not even the version document fits; beyond 1 GiB is no bound at all.
        if (!parseUnsigned(value, uint64_t{1} << 30, n) || n < (uint64_t{64} << 10)) {
            engine::log("settings: max_download_bytes must be a byte count from 65536 to 1073741824; ignored");
            return false;
        }
        maxDownloadBytes = n;
    } else if (key == "stage_max_objects" || key == "stage_max_walls") {
        // A cap of 0 would rule out every map with a single object or wall; the upper bound also
        // keeps the cast to int in range.
        if (!parseUnsigned(value, kMaxStageCap, n) || n < 1) {
            engine::log("settings: %s must be a count from 1 to %d; ignored", key.c_str(), static_cast<int>(kMaxStageCap));
            return false;
        }
        (key == "stage_max_objects" ? stageMaxObjects : stageMaxWalls) = static_cast<int>(n);
    } else {
        engine::log("settings: unknown key \"%s\"", key.c_str());
        return false;
    }
    return true;
}

bool GameSettings::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::log("settings: cannot read %s", path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cuts at the first '#' wherever it stands, so a value from a file cannot contain one; the
        // environment passes its values to set uncut.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        line = trim(line);
        if (line.empty()) continue;
        // Only the first '=' splits the line: "wall_url = x?a=b" gives the value "x?a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            engine::log("settings: %s:%d has no '='; skipped", path.c_str(), lineNo);
            continue;
        }
        set(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
    return true;
}

void GameSettings::applyEnvironment() {
    static const std::pair<const char*, const char*> vars[] = {
        {"PELTO_DB_PASSPHRASE", "db_passphrase"},   {"PELTO_SCRAMBLE_KEY", "scramble_key"},
        {"PELTO_ASSET_URL", "asset_url"},           {"PELTO_ASSET_ENV", "asset_env"},
        {"PELTO_WALL_URL", "wall_url"},             {"PELTO_SCORE_MASK", "score_mask"},
        {"PELTO_INTERSTITIAL_KEY", "interstitial_key"}, {"PELTO_INTERSTITIAL_SPOT", "interstitial_spot"},
        {"PELTO_FONT", "font"},                     {"PELTO_ADVERTS", "adverts"},
        {"PELTO_MAX_DOWNLOAD_BYTES", "max_download_bytes"},
        {"PELTO_STAGE_MAX_OBJECTS", "stage_max_objects"}, {"PELTO_STAGE_MAX_WALLS", "stage_max_walls"},
        {"PELTO_RES_ROOT", "res_root"},
        {"PELTO_RANKING_URL", "ranking_url"},       {"PELTO_PLAYER_NAME", "player_name"},
    };
    for (const auto& [env, key] : vars) {
        const char* v = std::getenv(env);
        // A variable that is set but empty still counts: it clears ranking_url, for one, while
        // asset_env refuses it.
        if (v) set(key, v);
    }
}

namespace {
std::string expandResourceRoot(std::string url) {
    const std::string marker = "@RES@";
    // With the root "/data/res/", "@RES@/wall" becomes "/data/res/wall": the root's last slash
    // goes, so a slash after the marker is not doubled. Only the first marker is replaced.
    size_t at = url.find(marker);
    if (at != std::string::npos) {
        std::string root = engine::FileUtils::getInstance().getResourceRoot();
        if (!root.empty() && root.back() == '/') root.pop_back();
        url.replace(at, marker.size(), root);
    }
    return url;
}
}  // namespace

std::string GameSettings::resolvedAssetUrl() const { return expandResourceRoot(assetUrl); }

std::string GameSettings::resolvedWallUrl() const { return expandResourceRoot(wallUrl); }
