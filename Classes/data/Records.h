// The records of the player and of the master tables, as the game state holds them: plain
// values, filled from the database rows and copied out to the screens.
#pragma once

#include <string>

struct UserCharacter {
    int id = 0;
    bool isNew = false;
    int count = 0;
    bool saved = false;
};

struct UserStage {
    int id = 0;
    bool saved = false;
};

struct UserRanking {
    /// Held XOR-ed with the score mask; 0 here means "no record yet", never a score.
    int score = 0;
    int id = 0;
    int rank = 0;
    bool hasAwarded = false;
    int progress = 0;
    int loopCount = 0;
    bool saved = false;
};

struct UserConfig {
    int id = 0;
    bool isBGMOn = true;
    bool isSEOn = true;
    bool isNotiOn = false;
    bool saved = false;
};

struct Character {
    int id = 0;
    std::string name, feel, description, csbName;
    int materialId = 0, materialCount = 0, unlockNum = 0;
};

struct Area {
    int id = 0;
    std::string bgKey = "school";
    int areaColorId = 0, red = 0, green = 0, blue = 0;
};

struct AreaUnlock {
    int id = 0, clearCount = 0, reward = 0;
};

struct Girl {
    int id = 0, heart = 0, csbId = 1;
    std::string girlName = "女子高生";
};

struct Ranking {
    int id = 0;
    std::string lobiId, rankingName, start, end, afterRankingStart, afterRankingEnd, text1, text2, text3;
    int targetId = 0, stageTop = 0, stageEnd = 0, charaId = 0;
    std::string rewardPopText;
};

struct RankingPresent {
    int id = 0, ranking_id = 0, rank_top = 0, rank_bottom = 0;
    bool heart_or_chara = true;
    int quantity = 0, charaId = 0;
};

struct RankingLoopReward {
    int id = 0, ranking_id = 0, loop_start = 0, loop_end = 0;
    bool heart_or_chara = true;
    int quantity = 0, charaId = 1;
};

/// What the last recorded clear paid, in the same save as the clear itself; the clear screen
/// shows it and pays nothing of its own.
struct ClearPayout {
    /// Counts recorded clears, so a screen can tell its own clear from an older one.
    int serial = 0;
    bool stored = false;
    bool areaOpened = false;
    int areaReward = 0;
    /// An event clear that completed a loop whose reward is worth something.
    bool loopCompleted = false;
    RankingLoopReward loopReward;
    /// An event clear: its points reach the ranking service only once they are stored.
    bool event = false;
};

struct LocalPush {
    int id = 0, seconds = 0;
    std::string text;
};

struct BannerImage {
    int id = 0;
    std::string image;
};

struct Banner {
    int id = 0;
    std::string url;
    int probability = 0;
};
