// The master tables as the game reads them in play: filled from the database after each import,
// then only read (the game state forwards its lookups here).
#pragma once

#include <map>
#include <set>
#include <string>

#include "data/ObstacleInfo.h"
#include "data/Records.h"
#include "data/WeightedPool.h"

/// The cached tables, keyed as the database keys them.
struct MasterTables {
    std::map<int, Character> characters;
    std::map<int, Area> areas;
    std::map<int, AreaUnlock> areaUnlocks;
    std::map<int, Girl> girls;
    /// Character ids by their gacha weight (cumulative: see WeightedPool).
    WeightedPool gachaPool;
    std::map<int, Ranking> rankings;
    std::map<int, RankingPresent> rankingPresents;
    std::map<int, RankingLoopReward> rankingLoopRewards;
    std::map<std::string, ObstacleInfo> jammers;
    std::map<int, LocalPush> localPushes;
    std::map<int, BannerImage> bannerImages;
    std::map<int, Banner> banners;
    std::map<std::string, float> parameters;
    std::map<std::string, std::string> words;
};

class MasterCache {
public:
    /// Fills every table afresh from the database (what a table lacks stays empty).
    void load();
    const MasterTables& tables() const { return m_tables; }
    /// The tables to fill by hand: tests, and the desktop tools that stage a screen without a
    /// database (the gallery, the tour).
    MasterTables& editTables() { return m_tables; }

    /// An absent key reads as `fallback` and inserts nothing.
    float getParameter(const std::string& key, float fallback) const;
    /// A parameter as a whole number: `fallback` when absent, not finite or outside [low, high].
    int getParameterInt(const std::string& key, int fallback, int low, int high) const;
    /// An absent key reads as empty text; the first read of each absent key is logged.
    std::string getWord(const std::string& key) const;

private:
    void loadParameters();
    void loadAreas();
    void loadCharacters();
    void loadGirls();
    void loadJammers();
    void loadBanners();
    void loadRankings();
    void loadRankingRewards();
    void loadWords();
    MasterTables m_tables;
    mutable std::set<std::string> m_missingWords;
};
