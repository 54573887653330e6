// Build settings of the game: read from res/settings.conf, then an optional --config file, then
// PELTO_* environment variables, then command-line flags (each later source wins).
#pragma once

#include <cstdint>
#include <map>
#include <string>

class GameSettings {
public:
    static GameSettings& getInstance();

    /// Database passphrase, 8 ASCII characters. Never log it.
    std::string dbPassphrase;
    /// One-byte key of the master document's scrambling.
    uint8_t scrambleKey = 0;
    /// Asset server base URL, ending in "/". "@RES@" stands for the resource folder (file:// bundle).
    std::string assetUrl;
    std::string assetEnv = "prd";
    std::string wallUrl;
    uint32_t scoreMask = 0;
    std::string interstitialKey;
    std::string interstitialSpot;
    std::string fontPath;
    /// The folder holding res/, used only when none is found from the executable's place.
    std::string resRoot;
    /// Base URL of a pelto-server for the event rankings; empty keeps them in the data folder.
    std::string rankingUrl;
    /// The name the ranking server shows (1–16 characters); empty: "プレイヤー" and four random digits.
    std::string playerName;
    /// "adverts = off" hides every advert slot of the host.
    bool advertsShown = true;
    /// The largest download the game accepts, in bytes: a few MB above the largest real document.
    uint64_t maxDownloadBytes = 4u << 20;
    /// The most objects and walls a stage map may have: a map beyond them never starts, and a
    /// master document holding one is refused (the largest shipped stage has a few dozen).
    int stageMaxObjects = 400;
    int stageMaxWalls = 400;

    /// Loads "key = value" lines ('#' starts a comment). Returns false (and logs) when unreadable.
    bool loadFile(const std::string& path);
    /// Applies the PELTO_* environment variables that are set.
    void applyEnvironment();
    /// Sets one setting by its file key ("db_passphrase", "asset_url", …); false for an unknown
    /// key or a bad value (logged without the value, since it may be a secret).
    bool set(const std::string& key, const std::string& value);
    /// The asset URL with "@RES@" expanded to the resource folder.
    std::string resolvedAssetUrl() const;
    /// The wall page's address with "@RES@" expanded the same way.
    std::string resolvedWallUrl() const;
    /// Restores the empty state (tests).
    void clear();

private:
    GameSettings() = default;
};
