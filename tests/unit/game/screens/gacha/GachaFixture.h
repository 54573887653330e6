// Shared fixture of the character select and gacha tests: the select fixture (bundled master
// data, recording host, a player past the tutorial) plus a collection to set up, the lever
// pulled by a finger, and the player's records read back from the database as a restart would.
#pragma once

#include "screens/CharaSelectScene.h"
#include "screens/GachaScene.h"
#include "screens/StageSelectScene.h"
#include "ui/PopupShare.h"
#include "unit/game/screens/select/SelectFixture.h"

namespace gachatest {

class GachaTest : public selecttest::SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        game()->setGachaCost(5);
        game()->setIsTutorialGacha(false);
        game()->userCharacters.clear();
        // Draws repeat: each draw takes the next seed.
        GachaScene::setSeedSource([this] { return m_nextSeed++; });
    }
    void TearDown() override {
        GachaScene::setSeedSource(nullptr);
        SelectTest::TearDown();
    }

    void own(int id, int count, bool isNew = false) { game()->userCharacters[id] = UserCharacter{id, isNew, count, true}; }
    int countOf(int id) const {
        auto found = game()->userCharacters.find(id);
        return found == game()->userCharacters.end() ? 0 : found->second.count;
    }
    /// Only `id` can be drawn.
    static void poolOf(int id) {
        game()->editMaster().gachaPool.clear();
        game()->editMaster().gachaPool.add(id, 1);
    }

    GachaScene* openGacha() { return open<GachaScene>(GachaScene::createScene(), 60); }
    CharaSelectScene* openCharaSelect() { return open<CharaSelectScene>(CharaSelectScene::createScene(), 40); }

    /// A finger on the knob pulled `down` design units, then lifted.
    void pull(GachaScene* gacha, float down) {
        ASSERT_NE(gacha->getKnob(), nullptr);
        engine::Vec2 at = gacha->getKnob()->getParent()->convertToWorldSpace(gacha->getKnob()->getPosition());
        m_harness.drag(at, {at.x, at.y - down}, 10);
        m_harness.advanceFrames(1);
    }
    /// A pull well past the draw threshold.
    void pullToDraw(GachaScene* gacha) { pull(gacha, 420); }
    void waitForResult(GachaScene* gacha, double seconds = 12) {
        for (int i = 0; i < seconds * 60 && !m_buttonsLive(gacha); ++i) m_harness.advanceFrames(1);
    }
    static bool m_buttonsLive(GachaScene* gacha) { return game()->getScreenName() == "GachaResult" && gacha->getPhase() == 2; }

    /// The player's records as the next start reads them.
    void restart() {
        game()->userCharacters.clear();
        game()->setHeart(-1);
        game()->initialize();
    }

    uint32_t m_nextSeed = 1;
};

}  // namespace gachatest
