// The stage select's reward list of the running event: one headline reward and up to five rows,
// filled once from the loop rewards when the list is first opened.
#include <cstdarg>
#include <cstdio>

#include "core/Log.h"
#include "layout/ActionTimeline.h"
#include "layout/CSLoader.h"
#include "screens/StageSelectScene.h"
#include "ui/Text.h"

namespace {

// Registered in m_buttons beside the keys of StageSelectScene.cpp, where 20 is kKeyClose. Another
// button given 20 there would share this entry.
constexpr int kCloseKey = 20;
const char* const kRankPopCsb = "res/POP_rank.csb";
// The order decides which reward a row gets and how far it drops in a short list: the first name
// takes the lowest id. kRowCount has to match the length, because the second loop over the names
// indexes by it.
const char* const kRowNames[] = {"FileNode_2", "FileNode_3", "FileNode_2_0", "FileNode_3_0", "FileNode_2_1"};
constexpr int kRowCount = 5;
// 200 / 5 makes a step of 40 units per row.
constexpr float kListDrop = 200.0f / kRowCount;

engine::Node* child(engine::Node* from, const char* name) {
    return from ? from->getChildByName(name) : nullptr;
}

// The cast yields null both for a missing node and for one that is no text, so a layout without
// the label is passed over silently.
void setText(engine::Node* from, const char* name, const std::string& text) {
    if (auto* label = dynamic_cast<engine::ui::Text*>(child(from, name))) label->setString(text);
}

void setVisibleAt(engine::Node* from, const char* name, bool visible) {
    if (engine::Node* node = child(from, name)) node->setVisible(visible);
}

// The format attribute lets the compiler check the literal each caller passes.
[[gnu::format(printf, 1, 2)]] std::string formatted(const char* format, ...) {
    // vsnprintf cuts off what does not fit in 32 bytes, terminator included. An int of up to 11
    // characters fits easily; a longer text would lose its end.
    char text[32];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// A character's layout without its bow and quiver (and, small, without its body).
engine::Node* characterFigure(GameManager* game, int charaId, engine::Vec2 at, float scale, bool withBody) {
    engine::Node* figure = engine::CSLoader::createNode(game->getCharaCsbPath(charaId));
    if (!figure) return nullptr;
    figure->setPosition(at);
    figure->setScale(scale);
    engine::Node* base = figure->getChildByName("base");
    setVisibleAt(base, "arrowset_02", false);
    setVisibleAt(base, "arrowset_01", false);
    if (!withBody) setVisibleAt(base, "body", false);
    return figure;
}

}  // namespace

// The pop-show flag is taken before the layout is loaded and given back if loading fails; left
// set, it would block the other buttons of the scene. The node is kept after closing, so later
// openings skip the filling and only play the entrance again.
void StageSelectScene::pushRankingReward(engine::Ref*, TouchType) {
    if (m_game->getIsPopShow()) return;
    m_game->setIsPopShow(true);
    if (!m_rankingRewardPop) {
        m_rankingRewardPop = engine::CSLoader::createNode(kRankPopCsb);
        if (!m_rankingRewardPop) return m_game->setIsPopShow(false);
        m_rankingRewardPop->setName("stage_select_ranking_reward");
        addChild(m_rankingRewardPop);
        m_rankPopPlayer.bind(m_rankingRewardPop, kRankPopCsb);
        initRankingRewardPop();
    }
    m_rankingRewardPop->setVisible(true);
    // The close handler is bound once pop_in has ended, so during the very first entrance a press
    // on the button has nothing to call.
    m_rankPopPlayer.play("pop_in", false, [this] {
        m_buttons.addBtnDefaultInfo(kCloseKey, m_rankingRewardPop, "//btn_close");
        m_buttons.registerBtnFuncEnded(kCloseKey,
                                       [this](engine::Ref* s, TouchType t) { pushCloseRankingReward(s, t); });
    });
}

// The flag is released as pop_out starts, so a second press on the close button fails the first
// test. The node stays visible until the animation is over.
void StageSelectScene::pushCloseRankingReward(engine::Ref*, TouchType) {
    if (!m_game->getIsPopShow() || !m_rankingRewardPop) return;
    m_game->setIsPopShow(false);
    m_rankPopPlayer.play("pop_out", false, [this] { m_rankingRewardPop->setVisible(false); });
}

void StageSelectScene::initRankingRewardPop() {
    engine::Node* list = child(m_rankingRewardPop, "//pop_anim_node");
    if (!list) return;
    fillRankingHeadline(child(list, "FileNode_1"));
    setVisibleAt(list, "btn_lobi", false);
    // The headline takes the first reward id and the rows go on from the next. With first id 10
    // and records 11 to 13, three rows are filled; the fourth and fifth both ask for 14 and are
    // hidden.
    int rewardId = m_game->getEventFirstLoopRewardId() + 1;
    int filled = 0;
    for (const char* name : kRowNames) {
        engine::Node* row = child(list, name);
        int next = fillRankingRow(row, rewardId);
        if (next > rewardId) ++filled;
        rewardId = next;
    }
    if (filled >= kRowCount) return;
    for (int j = 0; j < kRowCount; ++j) {
        // A short list is spread downwards: the first row drops 40, the second 80, the fifth 200.
        // The shift is relative to the current position, so running this twice would move the rows
        // twice.
        if (engine::Node* row = child(list, kRowNames[j])) row->setPositionY(row->getPositionY() - (j + 1) * kListDrop);
    }
}

void StageSelectScene::fillRankingHeadline(engine::Node* row) {
    if (!row) return;
    // Uses find, as operator[] would insert an empty record into the shared map. Without a record
    // the headline is filled from a default one.
    auto found = m_game->rankingLoopRewards.find(m_game->getEventFirstLoopRewardId());
    const RankingLoopReward reward = found == m_game->rankingLoopRewards.end() ? RankingLoopReward() : found->second;
    setText(row, "Text_ranking", std::to_string(reward.loop_start));
    setText(row, "Text_ranking_2", std::to_string(reward.loop_end));
    setText(row, "Text_1ver", std::to_string(reward.loop_end));
    // Places 1 to 3 show the labels of the range; 5 to 5 shows the single place, taken from
    // loop_end.
    bool range = reward.loop_start < reward.loop_end;
    for (const char* name : {"Text_ranking", "Text_ranking_1", "Text_ranking_2", "Text_ranking_1_0"})
        setVisibleAt(row, name, range);
    for (const char* name : {"Text_1ver", "Text_1ver_2"})
        setVisibleAt(row, name, !range);
    if (reward.heart_or_chara) {
        if (engine::ActionTimeline* timeline = engine::CSLoader::createTimeline("res/POP_gach_text_00.csb")) {
            row->runAction(timeline);
            timeline->play("item", false);
        }
    } else if (engine::Node* holder = child(row, "CharaChange")) {
        // Clears what the holder already contains, so the figure does not stand on top of it.
        holder->removeAllChildren();
        if (engine::Node* figure = characterFigure(m_game, reward.charaId, {140, -80}, 0.3f, true))
            holder->addChild(figure);
    }
    auto* line = dynamic_cast<engine::ui::Text*>(child(row, "Text_ranking_1_1"));
    engine::Node* bubble = child(row, "POP_eve_AORI_bg_13");
    if (line) {
        line->setString(m_game->getRanking(m_game->getEventRankingId()).rewardPopText);
        if (bubble) line->setTextAreaSize(bubble->getBoundingBox().size);
        line->setTextVerticalAlignment(engine::TextVAlignment::Bottom);
        line->setTextHorizontalAlignment(engine::TextHAlignment::Center);
    }
    setText(row, "Text_nomber", formatted("%02d", reward.quantity));
}

// Fills one row from loop reward `rewardId`; returns the next id to use (the same one when the
// record is missing, so every row after a gap is hidden).
int StageSelectScene::fillRankingRow(engine::Node* row, int rewardId) {
    auto found = m_game->rankingLoopRewards.find(rewardId);
    // Another event's rewards are not this event's list.
    if (found == m_game->rankingLoopRewards.end() || found->second.id <= 0 ||
        found->second.ranking_id != m_game->getEventRankingId()) {
        if (row) row->setVisible(false);
        return rewardId;
    }
    const RankingLoopReward& reward = found->second;
    // A missing node still uses up its id, so the next row shows the following reward and not this
    // one.
    if (!row) return rewardId + 1;
    // 1 and 3 give "1位〜3位", 4 and 4 give "4位".
    std::string rounds = reward.loop_start < reward.loop_end
                             ? std::to_string(reward.loop_start) + "位〜" + std::to_string(reward.loop_end) + "位"
                             : std::to_string(reward.loop_end) + "位";
    setText(row, "Text_ranking", rounds);
    if (!reward.heart_or_chara) {
        engine::Node* heart = child(row, "POP_eve_heart_2");
        if (heart) heart->setVisible(false);
        // The small figure takes the place of the heart. Each call adds a new holder to the row,
        // so a second filling would stack another figure on the first.
        auto* holder = engine::Node::create();
        if (heart) holder->setPosition(heart->getPosition());
        if (engine::Node* figure = characterFigure(m_game, reward.charaId, {5, -70}, 0.12f, false))
            holder->addChild(figure);
        row->addChild(holder);
    }
    // Pads to three digits, 5 becoming "005", where the headline pads to two; larger numbers are
    // printed in full.
    setText(row, "Text_nomber", formatted("%03d", reward.quantity));
    return rewardId + 1;
}
