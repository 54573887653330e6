#include "SessionFixture.h"

#include <cmath>

#include "core/Node.h"
#include "designer/StageRunner.h"

namespace sessiontest {
namespace {

bool shownOnScreen(engine::Node* node) {
    for (engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

engine::Node* firstVisible(engine::Node* from, const std::string& name) {
    for (engine::Node* child : from->getChildren()) {
        if (child->getName() == name && shownOnScreen(child)) return child;
        if (engine::Node* found = firstVisible(child, name)) return found;
    }
    return nullptr;
}

// The key as the program gives it: the settings' passphrase.
void unlock(sqlite3* db) {
    std::string pragma = "PRAGMA key = '" + GameSettings::getInstance().dbPassphrase + "';";
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace

engine::Node* SessionTest::visible(const std::string& path) {
    engine::Node* at = engine::Director::getInstance()->getRunningScene();
    size_t start = 0;
    while (at && start < path.size()) {
        size_t space = path.find(' ', start);
        std::string name = path.substr(start, space == std::string::npos ? std::string::npos : space - start);
        at = firstVisible(at, name);
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return at;
}

bool SessionTest::tapUntil(const std::string& path, const std::function<bool()>& done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 1) {
        if (engine::Node* node = visible(path)) {
            engine::Size size = node->getContentSize();
            m_harness.tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
        }
        if (waitFor(done, 1)) return true;
    }
    return false;
}

engine::Node* SessionTest::cellOf(int stageNumber) {
    StageSelectScene* select = stageSelect();
    if (!select || !select->getPageView()) return nullptr;
    for (engine::ui::Widget* page : select->getPageView()->getPages())
        for (engine::Node* cell : page->getChildren())
            if (engine::Node* button = cell->getChildByName("btn_S"); button && button->getTag() == stageNumber)
                return button;
    return nullptr;
}

bool SessionTest::playing(int stageNumber, bool event) {
    GameScene* scene = stage();
    GameManager* game = GameManager::sharedGameManager();
    return scene && !scene->isEnded() && game->getStageNumber() == stageNumber && game->getIsEventStage() == event;
}

bool SessionTest::tapCell(int stageNumber) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        engine::Node* cell = cellOf(stageNumber);
        if (!cell) return false;
        engine::Size size = cell->getContentSize();
        m_harness.tap(cell->convertToWorldSpace({size.width / 2, size.height / 2}));
        if (waitFor([&] { return playing(stageNumber); }, 1)) return true;
    }
    return false;
}

bool SessionTest::shoot(const Shot& shot) {
    auto ready = [] {
        GameScene* scene = stage();
        PlayerObject* player = scene ? scene->getPlayer() : nullptr;
        return player && !scene->isEnded() && !scene->isPaused() && player->getIsEnableShot() &&
               player->getArrowCount() > 0;
    };
    if (!waitFor(ready, 15)) return false;
    float radians = shot.angle * static_cast<float>(M_PI) / 180.0f;
    engine::Vec2 from(StageDriver::kDragStartX, StageDriver::kDragStartY);
    engine::Vec2 to(from.x - shot.pull * std::cos(radians), from.y - shot.pull * std::sin(radians));
    m_harness.drag(from, to, StageDriver::kDragFrames);
    return true;
}

bool SessionTest::play(const std::vector<Shot>& plan, double seconds) {
    for (const Shot& shot : plan) {
        if (stage() && stage()->isEnded()) break;
        if (!shoot(shot)) return false;
    }
    return waitFor([] { return stage() && stage()->isEnded(); }, seconds);
}

std::vector<Shot> SessionTest::solution(int stageNumber, bool event) {
    return shots(
        engine::FileUtils::getInstance().getStringFromFile(StageRunner::storedSolutionPath(stageNumber, event, "")));
}

std::vector<Shot> SessionTest::shots(const std::string& text) {
    std::vector<Shot> parsed;
    std::string error;
    EXPECT_TRUE(ShotPlan::parse(text, parsed, error)) << error;
    return parsed;
}

std::string SessionTest::sql(const std::string& query) const {
    std::string list = sqlList(query);
    return list.substr(0, list.find(' '));
}

std::string SessionTest::sqlList(const std::string& query) const {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "the database does not open";
        return out;
    }
    unlock(db);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << query << ": " << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (!out.empty()) out += ' ';
            out += text ? reinterpret_cast<const char*>(text) : "NULL";
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

}  // namespace sessiontest
