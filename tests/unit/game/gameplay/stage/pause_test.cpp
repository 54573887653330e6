// The pause menu brings nothing back: whatever was used up before or behind it (an opened box, a
// taken star, a spent bomb, an arrow a bomb swallowed) stays used up once it closes.
#include "StageFixture.h"

#include <functional>

#include "engine/physics/PhysicsBody.h"
#include "gameplay/Arrow.h"
#include "gameplay/Bomb.h"
#include "gameplay/Box.h"
#include "gameplay/GirlObject.h"
#include "gameplay/Star.h"

namespace stagetest {
namespace {

using engine::Vec2;
using Type = engine::ui::Widget::TouchEventType;

const std::string kFrame = wall(1, 0, 1504, 960, 32) + wall(2, 0, 0, 32, 1504) + wall(3, 928, 0, 32, 1504);

// The player at the bottom, a gimmick straight above the bow, and a girl high above it, beyond a
// blast's reach.
std::string stageWith(const std::string& type) {
    return stageMap(kFrame, object(1, "Player", 448, 1300, property("arrow", "int", "3")) + object(2, type, type == "Bomb" ? 512 : 464, 900) +
                                object(3, "Girl", 448, 260, property("id", "int", "1")));
}

class Pause : public StageTest {
protected:
    GameScene* startWith(const std::string& type) {
        GameScene* game = start(stageWith(type));
        if (game) m_harness.advanceSeconds(1.5);
        return game;
    }
    /// Shoots straight up and runs until `hit` says the gimmick has been met (at most two seconds).
    bool shootUntil(const std::function<bool()>& hit) {
        play({{90, 380}}, 0);
        for (int i = 0; i < 120; ++i) {
            m_harness.advanceFrames(1);
            if (hit()) return true;
        }
        return false;
    }
    /// A pause held for three seconds, then closed.
    void pauseAWhile(GameScene* game) {
        game->pushMenu(nullptr, Type::ENDED);
        m_harness.advanceSeconds(3);
        game->pushClose(nullptr, Type::ENDED);
    }
    Arrow* arrow(GameScene* game, int id = 0) { return game->getPlayer()->getArrowById(id); }
};

TEST_F(Pause, AGimmickVanishingWhenThePauseOpensIsGoneWhenItCloses) {
    // Each is met when its vanishing has just begun.
    struct Case {
        const char* type;
        std::function<bool(Arrow*, GameObject*)> met;
    } cases[] = {
        {"Box", [](Arrow* a, GameObject*) { return a && a->getIsHit(); }},
        {"Star", [](Arrow* a, GameObject*) { return a && a->getIsStar(); }},
        {"Bomb", [](Arrow*, GameObject* o) { return static_cast<Bomb*>(o)->getIsHit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        GameScene* game = startWith(c.type);
        ASSERT_TRUE(game);
        GameObject* gimmick = game->getObjects()[1];
        ASSERT_TRUE(gimmick->getPhysicsBody());
        ASSERT_TRUE(shootUntil([&] { return c.met(arrow(game), gimmick); }));
        ASSERT_TRUE(gimmick->isVisible()) << "paused while it vanishes";
        pauseAWhile(game);
        m_harness.advanceSeconds(3);
        EXPECT_FALSE(gimmick->isVisible());
        EXPECT_FALSE(gimmick->getPhysicsBody()->isEnabled()) << "used up, it stays off";
    }
}

TEST_F(Pause, ThePauseFreezesTheAnimationsOfTheObjectsChildren) {
    GameScene* game = startWith("Box");
    ASSERT_TRUE(game);
    GameObject* box = game->getObjects()[1];
    ASSERT_TRUE(shootUntil([&] { return arrow(game) && arrow(game)->getIsHit(); }));
    game->pushMenu(nullptr, Type::ENDED);
    m_harness.advanceSeconds(3);
    EXPECT_TRUE(box->isVisible()) << "its opening waits behind the menu";
    game->pushClose(nullptr, Type::ENDED);
}

TEST_F(Pause, AnArrowABombSwallowedStaysStoppedAfterAPause) {
    GameScene* game = startWith("Bomb");
    ASSERT_TRUE(game);
    auto* girl = dynamic_cast<GirlObject*>(game->getObjects()[2]);
    ASSERT_TRUE(girl);
    ASSERT_TRUE(shootUntil([&] { return static_cast<Bomb*>(game->getObjects()[1])->getIsHit(); }));
    Arrow* swallowed = arrow(game);
    ASSERT_TRUE(swallowed);
    EXPECT_FALSE(swallowed->isVisible());
    EXPECT_TRUE(swallowed->getIsHit()) << "swallowed is stopped";
    pauseAWhile(game);
    m_harness.advanceSeconds(3);
    EXPECT_FALSE(swallowed->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(girl->getIsHit()) << "she is beyond the blast, and nothing else flies";
}

TEST_F(Pause, AHiddenBoxDoesNotStopTheNextArrow) {
    GameScene* game = startWith("Box");
    ASSERT_TRUE(game);
    ASSERT_TRUE(shootUntil([&] { return arrow(game) && arrow(game)->getIsHit(); }));
    pauseAWhile(game);
    m_harness.advanceSeconds(2);
    // The next arrow, straight up again, passes where the box was and reaches her.
    play({{90, 380}}, 240);
    EXPECT_EQ(game->getResult(), GameScene::Result::kCleared);
}

}  // namespace
}  // namespace stagetest
