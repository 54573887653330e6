// Every text of the screens, laid out with the shipped master data: none overflows its box and
// no two overlap. Through the real scenes: the stage select's event page and reward list, the
// character list's large view of every character, and the gacha's result card.
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/layout/CSLoader.h"
#include "engine/render/Label.h"
#include "engine/ui/Text.h"
#include "screens/StageSelectScene.h"
#include "GachaFixture.h"

namespace {

using gachatest::GachaTest;

struct Placed {
    std::string name;
    engine::Rect box;  // the ink's block in world space
    const engine::ui::Text* text;
};

bool seen(engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getOpacity() == 0) return false;
    return true;
}

// The block the lines take: the label's own size, placed in a fixed area by its alignment.
engine::Rect inkOf(const engine::ui::Text* text) {
    engine::Label* label = text->getVirtualRenderer();
    float widest = 0;
    for (const std::string& line : label->getLines()) {
        engine::Label* probe = engine::Label::createWithTTF(line, label->getFontFile(), label->getShownFontSize());
        if (probe) widest = std::max(widest, probe->getContentSize().width);
    }
    const engine::Size area = label->getContentSize();
    const float height = label->getLineHeight() * label->getStringNumLines();
    const auto h = label->getHorizontalAlignment();
    float x = h == engine::TextHAlignment::Left ? 0 : h == engine::TextHAlignment::Center ? (area.width - widest) / 2 : area.width - widest;
    const auto v = label->getVerticalAlignment();
    float y = v == engine::TextVAlignment::Top ? area.height - height : v == engine::TextVAlignment::Center ? (area.height - height) / 2 : 0;
    engine::Vec2 a = label->convertToWorldSpace({x, y}), b = label->convertToWorldSpace({x + widest, y + height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void collect(engine::Node* node, const std::string& path, std::vector<Placed>& out) {
    if (!node || !node->isVisible()) return;
    const std::string here = path + "/" + node->getName();
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) {
        if (!text->getString().empty() && seen(text)) out.push_back({here, inkOf(text), text});
        return;
    }
    for (engine::Node* child : node->getChildren()) collect(child, here, out);
}

// Faults of a screen, one line each: a text that overflows its box, two texts that overlap.
std::string faultsOf(engine::Node* root) {
    std::vector<Placed> texts;
    collect(root, "", texts);
    std::ostringstream faults;
    for (const Placed& t : texts)
        if (t.text->getVirtualRenderer()->isOverflowing()) faults << "overflows: " << t.name << " \"" << t.text->getString() << "\"\n";
    constexpr float kSlack = 3;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const engine::Rect& a = texts[i].box;
            const engine::Rect& b = texts[j].box;
            float dx = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
            float dy = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
            if (dx > kSlack && dy > kSlack)
                faults << "overlap: " << texts[i].name << " \"" << texts[i].text->getString() << "\" and " << texts[j].name
                       << " \"" << texts[j].text->getString() << "\"\n";
        }
    }
    return faults.str();
}

// Every layout as it ships, its own texts in place: nothing overflows or overlaps before a screen
// fills it.
TEST_F(GachaTest, EveryLayoutFitsItsOwnTexts) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(PELTO_SOURCE_DIR) + "/res"))
        if (entry.path().extension() == ".csb") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        engine::Node* root = engine::CSLoader::createNode(file.substr(std::string(PELTO_SOURCE_DIR).size() + 1));
        if (!root) continue;
        root->retain();
        EXPECT_EQ(faultsOf(root), "");
        root->release();
    }
}

TEST_F(GachaTest, TheEventPageAndItsRewardListFitTheirTexts) {
    game()->setIsEventStage(true);
    game()->setRankingScore(1, 99999);
    // Every prize the shipped data names, at the top rank of its range, and no rank at all.
    std::vector<int> ranks{0};
    for (const auto& [id, present] : game()->getRankingPresents()) ranks.push_back(present.rank_top);
    StageSelectScene* select = nullptr;
    for (int rank : ranks) {
        SCOPED_TRACE(rank);
        game()->userRankings[1].rank = rank;
        select = open<StageSelectScene>(StageSelectScene::createScene(), 40);
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(faultsOf(select->getStagePanel()->getChildByName("eve_BG_0")), "");
    }
    select->pushRankingReward(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    m_harness.advanceFrames(30);
    ASSERT_NE(select->getRankingRewardPop(), nullptr);
    EXPECT_EQ(faultsOf(select->getRankingRewardPop()), "");
}

TEST_F(GachaTest, TheLargeViewFitsEveryCharactersTexts) {
    for (const auto& [id, chara] : game()->getCharacters()) own(id, 1);
    CharaSelectScene* select = openCharaSelect();
    ASSERT_NE(select, nullptr);
    for (const auto& [id, chara] : game()->getCharacters()) {
        SCOPED_TRACE(chara.name);
        game()->setViewCharaId(id);
        select->updateChara();
        engine::Node* card = find(select->getRootNode(), "BG_chara_list01");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(faultsOf(card), "");
        auto* description = dynamic_cast<engine::ui::Text*>(find(card, "sub_text"));
        ASSERT_NE(description, nullptr);
        // No line of the description starts with a small kana or a full stop.
        std::vector<std::string> lines = description->getVirtualRenderer()->getLines();
        for (size_t i = 1; i < lines.size(); ++i)
            for (const char* head : {"ュ", "ッ", "ャ", "ョ", "ー", "。", "、", "！"})
                EXPECT_NE(lines[i].rfind(head, 0), 0u) << lines[i];
    }
}

TEST_F(GachaTest, TheResultCardFitsItsTexts) {
    game()->setHeart(20);
    poolOf(1);
    GachaScene* gacha = openGacha();
    ASSERT_NE(gacha, nullptr);
    pullToDraw(gacha);
    waitForResult(gacha);
    ASSERT_EQ(gacha->getPhase(), GachaScene::kPhaseResult);
    EXPECT_EQ(faultsOf(find(gacha->getRootNode(), "result")), "");
}

}  // namespace
